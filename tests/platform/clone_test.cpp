// Cloning: editor-set fields are cloned without being listed, run-time state kept in
// a state class that copies its base only starts anew, and every way of setting a
// Ref while cloning points into the clone.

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

class TurretState : public Component {
 protected:
  TurretState() = default;
  TurretState(const TurretState& other) : Component(other) {}

 public:
  int shotsFired = 0;
  std::vector<int> seen;

 protected:
  int cooldown_ = 3;  // not zero: a fresh state is its initialisers, not a zeroed block
};

/// A component written the usual way: plain editor fields, a defaulted copy
/// constructor, its run-time state in a state class between it and its base.
class Turret final : public TurretState {
  ENGINE_COMPONENT(Turret)

 public:
  Turret() = default;
  Turret(const Turret&) = default;

  std::string label;
  float range = 1.0f;
  Ref<Target> aim;
  std::vector<Ref<Target>> targets;
  int addedLater = 0;  // a field added after the component was written, listed nowhere

  int Cooldown() const { return cooldown_; }
  void Fire() {
    ++shotsFired;
    seen.push_back(shotsFired);
    cooldown_ = 0;
  }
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

TEST_F(CloneTest, EditorFieldsAreClonedUnlistedAndRunTimeStateStartsFresh) {
  // A live original that has run: cloning it must not carry its run-time state over.
  GameObject& original = scene.CreateGameObject("Turret");
  GameObject& child = scene.CreateChild("Target", original.GetTransform());
  Target& target = child.AddComponent<Target>();
  Turret& turret = original.AddComponent<Turret>();
  turret.label = "north";
  turret.range = 7.5f;
  turret.aim = &target;
  turret.targets = {Ref<Target>(&target), Ref<Target>(&target)};
  turret.addedLater = 42;
  turret.Fire();
  turret.Fire();

  GameObject& clone = scene.Instantiate(original);
  const Turret* copy = clone.GetComponent<Turret>();
  const Target* copyTarget = clone.GetComponentInChildren<Target>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copyTarget, nullptr);
  EXPECT_EQ(copy->label, "north");
  EXPECT_EQ(copy->range, 7.5f);
  EXPECT_EQ(copy->addedLater, 42);
  EXPECT_EQ(copy->aim.Get(), copyTarget);
  ASSERT_EQ(copy->targets.size(), 2u);
  EXPECT_EQ(copy->targets[0].Get(), copyTarget) << "references inside containers are redirected too";
  EXPECT_EQ(copy->targets[1].Get(), copyTarget);
  EXPECT_EQ(copy->shotsFired, 0);
  EXPECT_TRUE(copy->seen.empty());
  EXPECT_EQ(copy->Cooldown(), 3);
  EXPECT_EQ(turret.shotsFired, 2) << "the original keeps its state";
  EXPECT_EQ(turret.aim.Get(), &target);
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
