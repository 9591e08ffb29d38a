#pragma once
// AppScene: the whole game scene, as the app starts it. The race part (core
// controller, pools, characters' templates, input) is a RaceScene; around it:
//
//   App
//     SavedData (SavedDataController)   the save file in the data folder
//     Settings (AppSettings)            loads the save file, applies the settings
//     Localization (LocalizationManager) the locales of <content>/locales, in the device's language
//     Cohorts (ToolkitABCohortProvider), Features (ABFeaturesController)
//                                       from <content>/abtests
//     MetaTessel                        the publisher SDK bridge
//     Ads (AdsController, FakeAdsProvider) + AdsCanvas
//                                       only with fake ads on: the bridge's ad endpoint
//     Analytics (AnalyticsController)   level start and end of the core controller
//     AppController                     the level loop and lasting progress
//     DevViews                          the developer overlay's panels (when the run has it)
//     Autoplay (AutoplayDriver)         only with `autoplay`: taps the screens' buttons
//   UIRoot                              the screens, from <content>/layouts/ui_root.json
//                                       (menus controller, root controller, every
//                                       screen, popup and the HUD; layout_loader.h)
//
// Everything is wired before anything awakes, as a scene file would be; the first
// frame's start-up then runs AppController::Quit(), which prepares the level the
// saved data names behind the main menu. A layout fault is logged as one error per
// fault and costs only what it names; a content folder without layouts runs
// without screens (the autoplay driver then presses what they would).
//
// Throws ConfigurationError when the content cannot make a race or the A/B
// definitions are bad (naming the file, the JSON pointer and the reason).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/saved_data_controller.h"
#include "platform/core/ref.h"
#include "scenes/race_scene.h"

namespace Varn {
class MetaTessel;
}
namespace toolkit {
class ABFeaturesController;
class LocalizationManager;
class ToolkitABCohortProvider;
class AdsController;
class AudioManager;
class UIFakeVideoAd;
}  // namespace toolkit

namespace tilerush {

class AppController;
class AppSettings;
class AutoplayDriver;
class GameAudio;

struct AppSceneOptions {
  RaceSceneOptions race;
  /// The save file's name inside the data folder.
  std::string saveFile = SavedDataController::kDefaultDataPath;
  /// Adds the autoplay driver, which taps the screens' buttons.
  bool autoplay = false;
  /// Builds the screens from the content's layouts (when it has them).
  bool screens = true;
  /// Sound: the mixer, listener and AudioManager the settings switch, the click
  /// sound, the race's sounds (GameAudio) and the flying coins' sounds. The host
  /// adds the audio system.
  bool sound = false;
  /// Serve ads from the fake ad views (true) or not (false); unset: as <content>/ads/ads.json says.
  std::optional<bool> fakeAds;
  /// Seeds the A/B cohort's draw (a bot run: the same seed, the same cohort); unset: the clock.
  std::optional<uint32_t> cohortSeed;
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
  toolkit::LocalizationManager& Localization() const;
  /// The autoplay driver, or nullptr without `autoplay`.
  AutoplayDriver* Autoplay() const;
  /// The root of the screens, or nullptr when none were built.
  engine::GameObject* UIRoot() const { return uiRoot_.Get(); }
  /// The fake ad service, or nullptr with fake ads off.
  toolkit::AdsController* Ads() const;
  toolkit::UIFakeVideoAd* FakeInterstitial() const;
  toolkit::UIFakeVideoAd* FakeRewardedVideo() const;

 private:
  void BuildApp(const AppSceneOptions& options);
  void BuildScreens(const std::filesystem::path& contentDir);
  void BuildSound(const std::filesystem::path& contentDir, engine::Transform& parent, AppSettings& settings);
  /// The fake ad service as the bridge's ad endpoint, when the options or the data ask for it.
  void BuildAds(const AppSceneOptions& options, const std::filesystem::path& contentDir,
                Varn::MetaTessel& bridge);

  std::unique_ptr<RaceScene> race_;
  engine::Ref<AppController> app_;
  engine::Ref<SavedDataController> savedData_;
  engine::Ref<AppSettings> settings_;
  engine::Ref<Varn::MetaTessel> bridge_;
  engine::Ref<toolkit::ABFeaturesController> features_;
  engine::Ref<toolkit::ToolkitABCohortProvider> cohorts_;
  engine::Ref<toolkit::LocalizationManager> localization_;
  engine::Ref<AutoplayDriver> autoplay_;
  engine::Ref<GameAudio> gameAudio_;
  engine::Ref<toolkit::AudioManager> audioManager_;
  engine::Ref<engine::GameObject> uiRoot_;
  engine::Ref<toolkit::AdsController> ads_;
  engine::Ref<toolkit::UIFakeVideoAd> fakeInterstitial_;
  engine::Ref<toolkit::UIFakeVideoAd> fakeRewarded_;
};

}  // namespace tilerush
