#pragma once
// AppScene: the whole game scene, as the app starts it. The race part (core
// controller, pools, characters' templates, input) is a RaceScene; around it:
//
//   App
//     SavedData (SavedDataController)   the save file in the data folder
//     Settings (AppSettings)            loads the save file, applies the settings
//     Cohorts (ToolkitABCohortProvider), Features (ABFeaturesController)
//                                       from <content>/abtests
//     MetaTessel                        the publisher SDK bridge
//     Analytics (AnalyticsController)   level start and end of the core controller
//     AppController                     the level loop and lasting progress
//     Autoplay (AutoplayDriver)         only with `autoplay`: stands in for the menus
//
// Everything is wired before anything awakes, as a scene file would be; the first
// frame's start-up then runs AppController::Quit(), which prepares the level the
// saved data names behind the (not yet drawn) main menu.
//
// Throws ConfigurationError when the content cannot make a race or the A/B
// definitions are bad (naming the file, the JSON pointer and the reason).

#include <memory>
#include <string>

#include "app/race_scene.h"
#include "app/saved_data_controller.h"
#include "platform/core/ref.h"

namespace Varn {
class MetaTessel;
}
namespace toolkit {
class ABFeaturesController;
class ToolkitABCohortProvider;
}  // namespace toolkit

namespace tilerush {

class AppController;
class AppSettings;
class AutoplayDriver;

struct AppSceneOptions {
  RaceSceneOptions race;
  /// The save file's name inside the data folder.
  std::string saveFile = SavedDataController::kDefaultDataPath;
  /// Adds the autoplay driver, which presses what the menus would.
  bool autoplay = false;
};

class AppScene {
 public:
  explicit AppScene(const AppSceneOptions& options);
  AppScene(const AppScene&) = delete;
  AppScene& operator=(const AppScene&) = delete;

  RaceScene& Race() { return *race_; }
  engine::Scene& Scene() { return race_->Scene(); }
  CoreController& Core() const { return race_->Core(); }
  AppController& App() const;
  SavedDataController& SavedData() const { return *savedData_; }
  AppSettings& Settings() const;
  Varn::MetaTessel& Bridge() const;
  toolkit::ABFeaturesController& Features() const;
  toolkit::ToolkitABCohortProvider& Cohorts() const;
  /// The autoplay driver, or nullptr without `autoplay`.
  AutoplayDriver* Autoplay() const;

 private:
  void BuildApp(const AppSceneOptions& options);

  std::unique_ptr<RaceScene> race_;
  engine::Ref<AppController> app_;
  engine::Ref<SavedDataController> savedData_;
  engine::Ref<AppSettings> settings_;
  engine::Ref<Varn::MetaTessel> bridge_;
  engine::Ref<toolkit::ABFeaturesController> features_;
  engine::Ref<toolkit::ToolkitABCohortProvider> cohorts_;
  engine::Ref<AutoplayDriver> autoplay_;
};

}  // namespace tilerush
