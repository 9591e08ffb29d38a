// Cloning: a described type's designer-set fields and references are copied (the
// references pointing into the clone), its run-time state starts anew, and a member
// missing from the description is found; for a type cloned by its copy constructor,
// every way of setting a Ref while cloning points into the clone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"

using namespace engine;

namespace {

class Target : public Component {
  ENGINE_COMPONENT(Target)
};

class SpecialTarget final : public Target {
  ENGINE_COMPONENT(SpecialTarget)
};

/// A component written the usual way: each field described once, by kind.
class Turret final : public Component {
  ENGINE_COMPONENT(Turret)

 public:
  std::string label;
  float range = 1.0f;
  Ref<Target> aim;
  std::vector<Ref<Target>> targets;
  Ref<Target> outside;
  int addedLater = 0;  // a field added after the component was written: one line below
  int shotsFired = 0;
  std::vector<int> seen;

  static constexpr auto Fields() {
    return FieldsOf<Turret>(
        Designer<&Turret::label>("label"), Designer<&Turret::range>("range"), Reference<&Turret::aim>("aim"),
        Reference<&Turret::targets>("targets"), Reference<&Turret::outside>("outside"),
        Designer<&Turret::addedLater>("addedLater"), RunTime<&Turret::shotsFired>("shotsFired"),
        RunTime<&Turret::seen>("seen"), RunTime<&Turret::cooldown_>("cooldown"));
  }

  int Cooldown() const { return cooldown_; }
  void Fire() {
    ++shotsFired;
    seen.push_back(shotsFired);
    cooldown_ = 0;
  }

 private:
  int cooldown_ = 3;  // not zero: a fresh state is its initialisers, not a zeroed block
};

/// A described base and a type on it that adds fields of its own.
class Beacon : public Component {
  ENGINE_COMPONENT(Beacon)

 public:
  double period = 1.0;
  bool lit = false;
  static constexpr auto Fields() {
    return FieldsOf<Beacon>(Designer<&Beacon::period>("period"), RunTime<&Beacon::lit>("lit"));
  }
};
class SirenBeacon final : public Beacon {
  ENGINE_COMPONENT(SirenBeacon)

 public:
  int64_t pitch = 440;
  int64_t forgotten = 0;  // in no description
  static constexpr auto Fields() {
    return FieldsOf<SirenBeacon>(Beacon::Fields(), Designer<&SirenBeacon::pitch>("pitch"));
  }
};
/// Lists its own field but not its base's.
class LoneBeacon final : public Beacon {
  ENGINE_COMPONENT(LoneBeacon)

 public:
  int64_t pitch = 440;
  static constexpr auto Fields() { return FieldsOf<LoneBeacon>(Designer<&LoneBeacon::pitch>("pitch")); }
};

/// Sets its references in its copy constructor's body, each in another way.
class Wiring final : public Component {
  ENGINE_COMPONENT(Wiring)

 public:
  Wiring() = default;
  Wiring(const Wiring& other) : Component(other) {
    assigned = other.assigned;           // operator=
    converted = other.special;           // Ref<SpecialTarget> -> Ref<Target>
    fromPointer = other.assigned.Get();  // a raw pointer into the template
    fromReference = *other.assigned;     // a reference into the template
    outside = other.outside;             // a target outside the template stays
  }

  Ref<Target> assigned;
  Ref<SpecialTarget> special;
  Ref<Target> converted;
  Ref<Target> fromPointer;
  Ref<Target> fromReference;
  Ref<Target> outside;
};

class CloneTest : public ::testing::Test {
 protected:
  Scene scene;
};

TEST_F(CloneTest, DesignerFieldsAreCopiedReferencesPointIntoTheCloneAndRunTimeStateStartsFresh) {
  // A live original that has run: cloning it must not carry its run-time state over.
  GameObject& outsideObject = scene.CreateGameObject("Outside");
  Target& outsideTarget = outsideObject.AddComponent<Target>();
  GameObject& original = scene.CreateGameObject("Turret");
  GameObject& child = scene.CreateChild("Target", original.GetTransform());
  Target& target = child.AddComponent<Target>();
  Turret& turret = original.AddComponent<Turret>();
  turret.label = "north";
  turret.range = 7.5f;
  turret.aim = &target;
  turret.targets = {Ref<Target>(&target), Ref<Target>(&outsideTarget)};
  turret.outside = &outsideTarget;
  turret.addedLater = 42;
  turret.SetEnabled(false);
  turret.Fire();
  turret.Fire();

  GameObject& clone = scene.Instantiate(original);
  const Turret* copy = clone.GetComponent<Turret>();
  const Target* copyTarget = clone.GetComponentInChildren<Target>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copyTarget, nullptr);
  EXPECT_EQ(copy->label, "north");
  EXPECT_EQ(copy->range, 7.5f);
  EXPECT_EQ(copy->addedLater, 42) << "a field added to the description is cloned";
  EXPECT_FALSE(copy->Enabled());
  EXPECT_EQ(copy->aim.Get(), copyTarget);
  ASSERT_EQ(copy->targets.size(), 2u);
  EXPECT_EQ(copy->targets[0].Get(), copyTarget) << "references inside lists are redirected too";
  EXPECT_EQ(copy->targets[1].Get(), &outsideTarget);
  EXPECT_EQ(copy->outside.Get(), &outsideTarget) << "a target outside the template is kept";
  EXPECT_EQ(copy->shotsFired, 0);
  EXPECT_TRUE(copy->seen.empty());
  EXPECT_EQ(copy->Cooldown(), 3);
  EXPECT_EQ(turret.shotsFired, 2) << "the original keeps its state";
  EXPECT_EQ(turret.aim.Get(), &target);
  // Others in the clone reach the copy by the id reserved for it.
  EXPECT_EQ(ObjectRegistry::Resolve(copy->Id()), copy);
}

TEST_F(CloneTest, TheDescriptionShowsEveryFieldWithItsKindAndValue) {
  GameObject& object = scene.CreateGameObject("Turret");
  Target& target = scene.CreateChild("Sight", object.GetTransform()).AddComponent<Target>();
  Turret& turret = object.AddComponent<Turret>();
  turret.label = "north";
  turret.range = 7.5f;
  turret.aim = &target;
  turret.targets.resize(3);
  turret.addedLater = 42;
  const FieldTable table = turret.DescribedFields();
  ASSERT_TRUE(table.described);
  const struct {
    std::string_view name;
    FieldKind kind;
    std::string text;
  } expected[] = {
      {"label", FieldKind::Designer, "\"north\""}, {"range", FieldKind::Designer, "7.5"},
      {"aim", FieldKind::Reference, "Sight"},      {"targets", FieldKind::Reference, "[3]"},
      {"outside", FieldKind::Reference, "none"},   {"addedLater", FieldKind::Designer, "42"},
      {"shotsFired", FieldKind::RunTime, "0"},     {"seen", FieldKind::RunTime, "[0]"},
      {"cooldown", FieldKind::RunTime, "3"},
  };
  ASSERT_EQ(table.fields.size(), std::size(expected));
  for (size_t i = 0; i < table.fields.size(); ++i) {
    EXPECT_EQ(table.fields[i].name, expected[i].name);
    EXPECT_EQ(table.fields[i].kind, expected[i].kind) << expected[i].name;
    EXPECT_EQ(table.fields[i].text(turret), expected[i].text) << expected[i].name;
  }
  EXPECT_FALSE(target.DescribedFields().described) << "a type with no Fields() of its own is copied whole";
}

TEST_F(CloneTest, AMemberNoDescriptionListsIsFound) {
  GameObject& object = scene.CreateGameObject("Beacons");
  const struct {
    const Component& component;
    bool complete;
  } cases[] = {
      {object.AddComponent<Turret>(), true},
      {object.AddComponent<Beacon>(), true},
      {object.AddComponent<SirenBeacon>(), false},  // its `forgotten`
      {object.AddComponent<LoneBeacon>(), false},   // its base's `period` and `lit`
      {object.GetTransform(), true},
  };
  for (const auto& c : cases) {
    const std::string gap = UndescribedBytes(c.component);
    EXPECT_EQ(gap.empty(), c.complete) << c.component.TypeName() << ": " << gap;
    if (!c.complete) {
      EXPECT_NE(gap.find(c.component.TypeName()), std::string::npos) << gap;
    }
  }
}

TEST_F(CloneTest, EveryWayOfSettingARefWhileCloningPointsIntoTheClone) {
  GameObject& outsideObject = scene.CreateGameObject("Outside");
  Target& outsideTarget = outsideObject.AddComponent<Target>();
  GameObject& tpl = scene.CreateTemplate("Wired");
  GameObject& part = scene.CreateChild("Part", tpl.GetTransform());
  SpecialTarget& special = part.AddComponent<SpecialTarget>();
  Wiring& wiring = tpl.AddComponent<Wiring>();
  wiring.assigned = &special;
  wiring.special = &special;
  wiring.outside = &outsideTarget;

  GameObject& clone = scene.Instantiate(tpl);
  const Wiring* copy = clone.GetComponent<Wiring>();
  const SpecialTarget* copyPart = clone.GetComponentInChildren<SpecialTarget>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copyPart, nullptr);
  ASSERT_NE(copyPart, &special);
  const struct {
    const char* how;
    const Ref<Target>& ref;
  } cases[] = {
      {"assignment", copy->assigned},
      {"converting constructor", copy->converted},
      {"from a pointer", copy->fromPointer},
      {"from a reference", copy->fromReference},
  };
  for (const auto& c : cases) EXPECT_EQ(c.ref.Get(), copyPart) << c.how;
  EXPECT_EQ(copy->outside.Get(), &outsideTarget) << "a target outside the template is kept";
  EXPECT_EQ(wiring.assigned.Get(), &special) << "the template is untouched";
}

TEST_F(CloneTest, OutsideACloneRefsCopyTheirTargetUnchanged) {
  GameObject& tpl = scene.CreateTemplate("Tpl");
  Target& target = tpl.AddComponent<Target>();
  scene.Instantiate(tpl);  // a finished clone leaves nothing behind

  Ref<Target> a(&target);
  Ref<Target> b;
  b = a;
  const Ref<Target> c(b);
  EXPECT_EQ(b.Get(), &target);
  EXPECT_EQ(c.Get(), &target);
}

}  // namespace
