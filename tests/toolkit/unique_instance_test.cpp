/*
 * Checks a base class that keeps one shared instance pointer per type. The first component created
 * takes the slot; a later one logs a warning but still runs its set-up. Destroying the holder
 * empties the slot for the next component created.
 */
#include "toolkit/components/unique_instance.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/scene.h"
#include "toolkit/components/type_name.h"

namespace toolkit {
namespace {

class Service : public UniqueInstance<Service> {
  ENGINE_COMPONENT(Service)
 public:
  // Counted per object, so the test can tell that each instance ran its set-up exactly once.
  int setups = 0;

 protected:
  void AwakeInstance() override { ++setups; }
};

}  // namespace

TEST(UniqueInstanceTest, FirstRegistersSecondWarnsBothRunSetupAndDestroyedSlotIsRetaken) {
  engine::Scene scene;
  engine::LogCapture log;
  auto& first = scene.CreateGameObject("A").AddComponent<Service>();
  auto& second = scene.CreateGameObject("B").AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), &first);
  // The compiler spells the anonymous namespace ("{anonymous}" for gcc, "(anonymous namespace)" for clang).
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "There is more than one instance of type " + std::string(QualifiedTypeName<Service>())),
            1u);
  EXPECT_EQ(first.setups, 1);
  EXPECT_EQ(second.setups, 1);

  scene.DestroyImmediate(first.GetGameObject());
  EXPECT_EQ(Service::Instance(), nullptr) << "a destroyed instance reads as absent";
  // The second object is still alive but did not inherit the slot, so this one takes it without
  // another warning.
  auto& third = scene.CreateGameObject("C").AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), &third);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace toolkit
