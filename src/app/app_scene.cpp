/*
 * Builds the app objects around an existing race scene and connects them by reference. The A/B
 * definitions are loaded first, then the components are created under an inactive root, given
 * their references, and awakened together when the root is activated. The references kept
 * afterwards serve the accessors, which dereference them without a check and rely on the
 * constructor having finished.
 */
#include "app/app_scene.h"

#include "app/analytics_controller.h"
#include "app/app_controller.h"
#include "app/app_settings.h"
#include "app/autoplay/autoplay_driver.h"
#include "base/configuration_error.h"
#include "bridge/meta_tessel.h"
#include "content/game_data.h"
#include "core/core_controller.h"
#include "platform/scene/transform.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/abtests/ab_tests_loader.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"

namespace tilerush {

namespace {

constexpr const char* kABTestsFolder = "abtests";

/// The A/B definitions; a bad file is a set-up fault of the game like any other.
toolkit::ABTestsDefs LoadABTests(const std::filesystem::path& folder) {
  // Callers then have one exception type to catch for bad definitions. Only the message is carried
  // over, and exceptions of other types pass through unchanged.
  try {
    return toolkit::ABTestsLoader::LoadFolder(folder);
  } catch (const toolkit::ABTestsDataError& e) {
    throw ConfigurationError(e.what());
  }
}

}  // namespace

// The race scene must exist first: BuildApp creates its objects in that scene and takes the core
// controller from it.
AppScene::AppScene(const AppSceneOptions& options) : race_(std::make_unique<RaceScene>(options.race)) {
  BuildApp(options);
}

AppController& AppScene::App() const {
  return *app_;
}
AppSettings& AppScene::Settings() const {
  return *settings_;
}
Varn::MetaTessel& AppScene::Bridge() const {
  return *bridge_;
}
toolkit::ABFeaturesController& AppScene::Features() const {
  return *features_;
}
toolkit::ToolkitABCohortProvider& AppScene::Cohorts() const {
  return *cohorts_;
}
AutoplayDriver* AppScene::Autoplay() const {
  return autoplay_.Get();
}

void AppScene::BuildApp(const AppSceneOptions& options) {
  const std::filesystem::path contentDir =
      options.race.dataDir.empty() ? content::DefaultDataDir() : options.race.dataDir;
  // Loaded before any app object is created, so a bad file throws without leaving a half-built App
  // tree in the scene.
  const toolkit::ABTestsDefs abTests = LoadABTests(contentDir / kABTestsFolder);

  engine::Scene& scene = Scene();
  engine::GameObject& root = scene.CreateGameObject("App");
  // Keeps the components added below from awaking while their references are still empty.
  // AppSettings, for one, reads the saved data as it awakes.
  root.SetActive(false);
  engine::Transform& parent = root.GetTransform();

  auto& savedData = scene.CreateGameObject("SavedData", &parent).AddComponent<SavedDataController>();
  savedData.dataPath = options.saveFile;
  auto& settings = scene.CreateGameObject("Settings", &parent).AddComponent<AppSettings>();
  settings.savedDataController = &savedData;

  auto& cohorts = scene.CreateGameObject("Cohorts", &parent).AddComponent<toolkit::ToolkitABCohortProvider>();
  cohorts.cohortsDef = abTests.cohorts;
  auto& features = scene.CreateGameObject("Features", &parent).AddComponent<toolkit::ABFeaturesController>();
  features.cohortProvider = engine::Ref<toolkit::IABCohortProvider>(&cohorts);
  features.def = abTests.features;
  auto& bridge = scene.CreateGameObject("MetaTessel", &parent).AddComponent<Varn::MetaTessel>();
  // The same provider that the features use, so both work from one cohort.
  bridge.cohortProvider = &cohorts;

  auto& analytics = scene.CreateGameObject("Analytics", &parent).AddComponent<AnalyticsController>();
  analytics.coreGame = &Core();
  auto& app = scene.CreateGameObject("AppController", &parent).AddComponent<AppController>();
  app.coreGame = &Core();
  app.savedDataController = &savedData;
  // Without the option autoplay_ stays empty and Autoplay() returns null.
  if (options.autoplay) {
    auto& driver = scene.CreateGameObject("Autoplay", &parent).AddComponent<AutoplayDriver>();
    driver.app = &app;
    autoplay_ = &driver;
  }
  // The references must be set by now, since this is where the components awake.
  root.SetActive(true);

  app_ = &app;
  savedData_ = &savedData;
  settings_ = &settings;
  bridge_ = &bridge;
  features_ = &features;
  cohorts_ = &cohorts;
}

}  // namespace tilerush
