#pragma once
// A scene with the publisher SDK bridge as the game sets it up (cohort provider,
// feature controller, MetaTessel), and a fake SDK that lists the calls it gets.

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/meta_tessel.h"
#include "platform/sdk/sdk_endpoints.h"
#include "saved_data_test_support.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"
#include "toolkit/data/version_data.h"

namespace tilerush::testing {

/// Every SDK call as one line of text, e.g. "publisher.GameFinished false 12.9 level_1".
class FakeSdk final : public engine::PublisherSdk, public engine::AnalyticsSdk, public engine::SocialSdk {
 public:
  void GameStarted(std::string_view level) override {
    calls.push_back("publisher.GameStarted " + std::string(level));
  }
  void GameFinished(bool complete, float score, std::string_view level) override {
    calls.push_back(fmt::format("publisher.GameFinished {} {} {}", complete, score, level));
  }
  void ConfigureBuild(std::string_view version) override {
    calls.push_back("analytics.ConfigureBuild " + std::string(version));
  }
  void ProgressionEvent(engine::ProgressionStatus status, std::string_view name,
                        std::optional<int32_t> score) override {
    calls.push_back(fmt::format("analytics.ProgressionEvent {} {}{}", engine::ProgressionStatusName(status),
                                name, score ? " " + std::to_string(*score) : std::string()));
  }
  void Initialize() override { calls.push_back("social.Initialize"); }

  std::vector<std::string> calls;
};

class BridgeTest : public DataFolderTest {
 protected:
  BridgeTest() {
    engine::Sdk::SetPublisher(sdk);
    engine::Sdk::SetAnalytics(sdk);
    engine::Sdk::SetSocial(sdk);
    std::ofstream(PathOf("Version.json"))
        << R"({"major":1,"minor":4,"patch":27,"branch":"main","commit":"ab12"})";
    toolkit::VersionUtils::SetVersionFilePath(PathOf("Version.json"));

    provider = &scene.CreateGameObject("Cohorts").AddComponent<toolkit::ToolkitABCohortProvider>();
    provider->cohortsDef = toolkit::ABCohortsDef{1.0f, {"A", "B"}};  // every draw gives "Control"
    engine::GameObject& featuresObject = scene.CreateGameObject("Features");
    featuresObject.SetActive(false);
    features = &featuresObject.AddComponent<toolkit::ABFeaturesController>();
    features->cohortProvider = engine::Ref<toolkit::IABCohortProvider>(provider);
    featuresObject.SetActive(true);
  }
  ~BridgeTest() override {
    engine::Sdk::SetPublisher(nullptr);
    engine::Sdk::SetAnalytics(nullptr);
    engine::Sdk::SetSocial(nullptr);
    toolkit::VersionUtils::SetVersionFilePath({});
  }

  /// A MetaTessel created the way a scene loader does: fields first, then awoken.
  Varn::MetaTessel& CreateMetaTessel(const std::string& name = "MetaTessel") {
    engine::GameObject& go = scene.CreateGameObject(name);
    go.SetActive(false);
    Varn::MetaTessel& meta = go.AddComponent<Varn::MetaTessel>();
    meta.cohortProvider = engine::Ref<toolkit::ToolkitABCohortProvider>(provider);
    go.SetActive(true);
    return meta;
  }

  /// Switches `id` on or off for every player, and forgets cached answers.
  void SetFeature(std::string_view id, bool on) {
    std::erase_if(features->def.features, [&](const toolkit::ABFeature& f) { return f.id == id; });
    features->def.features.push_back(toolkit::ABFeature{std::string(id), on, {}});
    features->ClearCache();
  }

  std::shared_ptr<FakeSdk> sdk = std::make_shared<FakeSdk>();
  toolkit::ToolkitABCohortProvider* provider = nullptr;
  toolkit::ABFeaturesController* features = nullptr;
};

}  // namespace tilerush::testing
