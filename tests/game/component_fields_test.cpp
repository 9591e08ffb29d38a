// Every described component type of a whole race (its templates and what they made
// while it ran): each member is in the description, and a clone of an object whose
// designer-set fields were changed holds the changed values, its references point
// into the clone where their target lies inside it, and its run-time state is that
// of a new component, whatever the original had worked out.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/core_controller.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "scenes/race_scene.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

using engine::Component;
using engine::FieldInfo;
using engine::FieldKind;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

class ComponentFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit::VibrationManager::LogEnabled = false;
    engine::Log::SetEchoToStderr(false);
    engine::GlobalRandom::Seed(7);
    RaceSceneOptions options;
    options.coreSeed = 7;
    race_ = std::make_unique<RaceScene>(options);
    race_->Scene().RunFrame(kFrame);
    race_->Core().Warmup(0);
    race_->Scene().RunFrame(kFrame);
    race_->Core().Go();
    for (int i = 0; i < 120; ++i) race_->Scene().RunFrame(kFrame);
  }
  void TearDown() override { toolkit::VibrationManager::LogEnabled = true; }

  /// One component of each described type with the root of its hierarchy: the first
  /// found on the live objects (which have played), else on the templates.
  struct Found {
    Component* component;
    GameObject* root;
  };
  std::map<std::string, Found> DescribedComponents() const {
    std::map<std::string, Found> found;
    for (bool templates : {false, true}) {
      for (engine::Transform* rootTransform : race_->Scene().Roots()) {
        GameObject& root = rootTransform->GetGameObject();
        if (root.IsTemplate() != templates) continue;
        root.VisitSubtree(true, [&](const GameObject& o) {
          for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (c.DescribedFields().described) found.try_emplace(std::string(c.TypeName()), Found{&c, &root});
          }
          return true;
        });
      }
    }
    return found;
  }

  std::unique_ptr<RaceScene> race_;
};

/// The path of `o` below `root` by child indices ("" for the root itself).
std::vector<int> PathBelow(const GameObject& root, const GameObject& o) {
  std::vector<int> path;
  for (const GameObject* at = &o; at != &root; at = at->ParentObject()) {
    if (at == nullptr) return {-1};
    path.insert(path.begin(), at->GetTransform().SiblingIndex());
  }
  return path;
}

GameObject& At(GameObject& root, const std::vector<int>& path) {
  engine::Transform* t = &root.GetTransform();
  for (int i : path) t = t->GetChild(i);
  return t->GetGameObject();
}

/// The object a component or an object id stands for.
const GameObject* ObjectOf(engine::ObjectId id) {
  engine::Object* o = engine::ObjectRegistry::Resolve(id);
  if (auto* c = dynamic_cast<Component*>(o)) return &c->GetGameObject();
  return dynamic_cast<GameObject*>(o);
}

TEST_F(ComponentFieldsTest, EveryMemberOfADescribedTypeIsInItsDescription) {
  const auto found = DescribedComponents();
  ASSERT_TRUE(found.contains("Transform") && found.contains("PooledObject"))
      << "the walk found the race's objects";
  for (const auto& [type, f] : found) EXPECT_EQ(engine::UndescribedBytes(*f.component), "") << type;
}

TEST_F(ComponentFieldsTest, ACloneHasTheChangedDesignerFieldsItsReferencesInsideAndFreshRunTimeState) {
  const auto found = DescribedComponents();
  ASSERT_TRUE(found.contains("Transform") && found.contains("PooledObject"))
      << "the walk found the race's objects";
  for (const auto& [type, f] : found) {
    SCOPED_TRACE(type);
    Component& original = *f.component;
    const engine::FieldTable table = original.DescribedFields();
    for (const FieldInfo& field : table.fields)
      if (field.kind == FieldKind::Designer) field.nudge(original);
    const std::vector<int> path = PathBelow(*f.root, original.GetGameObject());
    GameObject& cloneRoot = race_->Scene().InstantiateTemplate(*f.root);  // runs none of its code
    const GameObject& cloneObject = At(cloneRoot, path);
    const Component* copy = nullptr;
    for (size_t i = 0; i < cloneObject.ComponentCount() && copy == nullptr; ++i)
      if (cloneObject.ComponentAt(i).TypeName() == type) copy = &cloneObject.ComponentAt(i);
    ASSERT_NE(copy, nullptr);
    // Run-time state is compared on the component's own copy: inside a clone the
    // cloner links the hierarchy (a Transform's parent and children) itself.
    const std::unique_ptr<Component> fresh = table.make();
    const std::unique_ptr<Component> lone = original.CloneComponent();
    for (const FieldInfo& field : table.fields) {
      SCOPED_TRACE(std::string(field.name));
      switch (field.kind) {
        case FieldKind::Designer:
          EXPECT_EQ(field.text(*copy), field.text(original));
          break;
        case FieldKind::Reference: {
          const GameObject* target = ObjectOf(field.target(original));
          if (target == nullptr) {
            EXPECT_EQ(field.target(*copy), field.target(original));
            break;
          }
          const std::vector<int> inside = PathBelow(*f.root, *target);
          if (inside == std::vector<int>{-1}) {
            EXPECT_EQ(field.target(*copy), field.target(original)) << "a target outside the template stays";
          } else {
            EXPECT_EQ(ObjectOf(field.target(*copy)), &At(cloneRoot, inside))
                << "a target inside points into the clone";
          }
          break;
        }
        case FieldKind::RunTime:
          EXPECT_EQ(field.text(*lone), field.text(*fresh));
          break;
      }
    }
    race_->Scene().DestroyImmediate(cloneRoot);
  }
}

}  // namespace
}  // namespace tilerush
