/*
 * Registers a component type that exists only in this test, then builds a JSON layout with one
 * correct use of it and one faulty use. The correct node shows values and references arriving in
 * the C++ members, and the faulty one shows what is reported and what keeps its default.
 * Registration comes before the build, because the document names the type by a string.
 */
#include "content/layout_fields.h"

#include <gtest/gtest.h>

#include "content/layout_loader.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"

namespace tilerush::content {
namespace {

// A component the game does not have, described only by its list of fields: the
// reads and the unknown-member check come from that list and nothing else.
class BeaconBase : public engine::Component {
 public:
  float range = 1.0f;  // a field of the base, listed by every type derived from it
};

class Beacon final : public BeaconBase {
  ENGINE_COMPONENT(Beacon)

 public:
  bool blink = false;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Image> lamp;
};

// Searches direct children only, so a deeper object takes one call per level; null when no name
// matches.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (parent.ChildAt(i).Name() == name) return &parent.ChildAt(i);
  return nullptr;
}

TEST(LayoutFields, TheDescribedFieldsAreReadAndAnyOtherMemberIsReportedByFileAndPlace) {
  RegisterLayoutComponent("TestBeacon", LayoutType<Beacon>({
                                            ValueField("range", &BeaconBase::range, Positive()),
                                            ValueField("blink", &Beacon::blink, AsBool),
                                            RefField("target", &Beacon::target),
                                            RefField("lamp", &Beacon::lamp),
                                        }));
  engine::Scene scene;
  Report report;
  const Json doc = toolkit::ParseJsonStrict(R"({
    "name": "Root",
    "children": [
      {"name": "Mast", "children": [{"name": "Lamp", "image": {}}]},
      {"name": "Beacon", "components": [
        {"type": "TestBeacon", "range": 3, "blink": true, "target": "Mast", "lamp": "Mast/Lamp"}]},
      {"name": "Typo", "components": [{"type": "TestBeacon", "rnage": 2, "lamp": "Mast"}]}
    ]
  })");
  // Reference paths leave out the root's own name: "Mast/Lamp" starts at a child of Root.
  engine::GameObject* root = BuildLayoutDocument(scene, {}, doc, "layouts/beacons.json", nullptr, report);
  ASSERT_NE(root, nullptr);

  auto* beacon = Child(*root, "Beacon")->GetComponent<Beacon>();
  ASSERT_NE(beacon, nullptr);
  EXPECT_EQ(beacon->range, 3.0f);
  EXPECT_TRUE(beacon->blink);
  engine::GameObject* mast = Child(*root, "Mast");
  EXPECT_EQ(beacon->target.Get(), mast);
  EXPECT_EQ(beacon->lamp.Get(), Child(*mast, "Lamp")->GetComponent<engine::Image>())
      << "a reference to a component is the component on the object at the path";

  EXPECT_TRUE(
      report.HasFault("layouts/beacons.json#/children/2/components/0/rnage: unknown member \"rnage\""));
  // Mast exists, but only its child Lamp carries an Image, so the path resolves and the fault
  // concerns the component.
  EXPECT_TRUE(report.HasFault(
      "layouts/beacons.json#/children/2/components/0/lamp: the object \"Mast\" has no Image"));
  // The exact count also shows that the correct Beacon node added no fault.
  EXPECT_EQ(report.FaultCount(), 2u);
  auto* typo = Child(*root, "Typo")->GetComponent<Beacon>();
  ASSERT_NE(typo, nullptr) << "a misspelt member costs that member only";
  // The 2 was given under the misspelt name, so range keeps the default set in BeaconBase.
  EXPECT_EQ(typo->range, 1.0f);
  EXPECT_FALSE(typo->lamp);
}

}  // namespace
}  // namespace tilerush::content
