/*
 * Builds the app around a race scene: saved data, settings, sound, localization, A/B features,
 * ads, analytics and the screens, all as objects in the race's scene. BuildApp creates the
 * services under one inactive root, connects them by direct references and only then activates the
 * root. The screens are built after that, because they are handed the app controller and the game
 * audio and wake against running services. Optional parts (sound, fake ads, autoplay, screens)
 * leave their handles empty when they are off, and later steps check those handles. Faulty content
 * is mostly logged and built around, while bad A/B definitions stop construction with a
 * ConfigurationError.
 */
#include "scenes/app_scene.h"

#include <sstream>

#include "app/analytics_controller.h"
#include "app/app_controller.h"
#include "app/app_settings.h"
#include "app/dev_views.h"
#include "base/configuration_error.h"
#include "bridge/meta_tessel.h"
#include "content/ads_settings.h"
#include "content/fake_ads_builder.h"
#include "content/game_data.h"
#include "content/layout_loader.h"
#include "core/core_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log/log.h"
#include "platform/scene/transform.h"
#include "scenes/autoplay/autoplay_driver.h"
#include "scenes/game_audio.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/abtests/ab_tests_loader.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/audio/button_sounds_controller.h"
#include "toolkit/localization/locales_loader.h"
#include "toolkit/localization/localization_manager.h"
#include "ui/ui_coins.h"
#include "ui/ui_display_on_touch.h"
#include "ui/ui_race_coach.h"
#include "ui/ui_root_controller.h"

namespace tilerush {

namespace {

/// The A/B definitions; a bad file is a set-up fault of the game like any other.
toolkit::ABTestsDefs LoadABTests(const std::filesystem::path& folder) {
  try {
    return toolkit::ABTestsLoader::LoadFolder(folder);
  } catch (const toolkit::ABTestsDataError& e) {
    // Only the message is carried over. Exceptions of other types pass through unchanged.
    throw ConfigurationError(e.what());
  }
}

}  // namespace

// The race scene has to exist first, since BuildApp puts its objects into Scene() and connects
// them to Core().
AppScene::AppScene(const AppSceneOptions& options) : race_(std::make_unique<RaceScene>(options.race)) {
  BuildApp(options);
}

// The accessors that return a reference dereference handles filled by BuildApp, so they need it to
// have finished and the object to be still alive.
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
toolkit::LocalizationManager& AppScene::Localization() const {
  return *localization_;
}
// Null unless the options asked for autoplay.
AutoplayDriver* AppScene::Autoplay() const {
  return autoplay_.Get();
}
// Null when fake ads are off or could not be built; the same holds for the two fake views below.
toolkit::AdsController* AppScene::Ads() const {
  return ads_.Get();
}
toolkit::UIFakeVideoAd* AppScene::FakeInterstitial() const {
  return fakeInterstitial_.Get();
}
toolkit::UIFakeVideoAd* AppScene::FakeRewardedVideo() const {
  return fakeRewarded_.Get();
}

// Runs while the app's root is still inactive, so the bridge has its endpoint before it becomes
// active. Each early return leaves both the endpoint and the ad handles untouched.
void AppScene::BuildAds(const AppSceneOptions& options, const std::filesystem::path& contentDir,
                        Varn::MetaTessel& bridge) {
  content::Report report;
  const content::AdsSettings settings = content::LoadAdsSettings(contentDir, report);
  for (const content::ReportEntry& fault : report.Entries())
    engine::Log::Error(fault.Text() + " (fake ads stay off unless asked for)");
  // An explicit option wins over the content's setting, in both directions: false keeps the ads
  // off even when the file turns them on.
  if (!options.fakeAds.value_or(settings.fakeAds)) return;
  content::Report layout;
  const content::FakeAds fake = content::BuildFakeAds(Scene(), contentDir, layout);
  for (const content::ReportEntry& fault : layout.Entries())
    engine::Log::Error("The fake ads' layout is faulty: " + fault.Text());
  // Faults alone do not stop the ads; only a missing controller does.
  if (fake.ads == nullptr) return;
  bridge.adsEndpoint = fake.ads;
  ads_ = fake.ads;
  fakeInterstitial_ = fake.interstitial;
  fakeRewarded_ = fake.rewarded;
  engine::Log::Info("Fake ads on: interstitials and rewarded videos are the fake views");
}

// Creates the listener, the audio manager, the button clicks and the game's sounds under one
// "Audio" object. BuildApp calls it before the ads and the screens, which look at audioManager_
// and gameAudio_.
void AppScene::BuildSound(const std::filesystem::path& contentDir, engine::Transform& parent,
                          AppSettings& settings) {
  engine::Scene& scene = Scene();
  engine::GameObject& audio = scene.CreateGameObject("Audio", &parent);
  auto& listener = audio.AddComponent<engine::AudioListener>();
  auto& manager = audio.AddComponent<toolkit::AudioManager>();
  manager.mixer = engine::AudioMixer::CreateDefault();
  manager.listener = &listener;
  manager.sfxVolumeParamName = "SFXVolume";
  manager.musicVolumeParamName = "MusicVolume";
  settings.audioManager = &manager;
  content::Report report;
  GameAudioSounds sounds = LoadGameAudio(contentDir, report);
  // Faults are gathered into one log entry, and the build goes on with the sounds that
  // LoadGameAudio returned.
  if (!report.Ok()) {
    std::ostringstream text;
    report.Print(text);
    engine::Log::Error(text.str());
  }
  const engine::AudioMixerGroupPtr sfx = manager.mixer->FindGroup("SFX");
  auto& clicks = scene.CreateGameObject("ButtonSounds", &audio.GetTransform())
                     .AddComponent<toolkit::ButtonSoundsController>();
  // Must come before `sounds` is moved into the game audio below.
  clicks.clickSound = AsSFX(sounds.click, sfx);
  auto& game = scene.CreateGameObject("GameAudio", &audio.GetTransform()).AddComponent<GameAudio>();
  game.core = &Core();
  game.sounds = std::move(sounds);
  game.group = sfx;
  game.musicGroup = manager.mixer->FindGroup("Music");
  game.listener = &audio.GetTransform();
  gameAudio_ = &game;
  audioManager_ = &manager;
}

// The order matters: services first, then activation, then screens, and the remaining handles
// last.
void AppScene::BuildApp(const AppSceneOptions& options) {
  const std::filesystem::path contentDir =
      options.race.dataDir.empty() ? content::DefaultDataDir() : options.race.dataDir;
  // Loaded before any app object is created, so a bad file throws before the App root exists.
  const toolkit::ABTestsDefs abTests = LoadABTests(contentDir / content::kABTestsDir);

  engine::Scene& scene = Scene();
  engine::GameObject& root = scene.CreateGameObject("App");
  // Kept inactive while the services are created and connected, so none of them is active with its
  // references half set.
  root.SetActive(false);
  engine::Transform& parent = root.GetTransform();

  auto& savedData = scene.CreateGameObject("SavedData", &parent).AddComponent<SavedDataController>();
  savedData.dataPath = options.saveFile;
  auto& settings = scene.CreateGameObject("Settings", &parent).AddComponent<AppSettings>();
  settings.savedDataController = &savedData;
  // The colour-blind palette from the next level built; the one waiting behind the
  // menu is built again at once.
  Core().colorBlindPalette = settings.ColorBlindEnabled();
  // The core is held by handle, so a change made after it is destroyed does nothing. app_ is still
  // empty while the app is being built, which skips the rebuild during that time.
  settings.onColorBlindChanged.Add([core = engine::Ref<CoreController>(&Core()), self = this](bool on) {
    CoreController* c = core.Get();
    if (c == nullptr) return;
    c->colorBlindPalette = on;
    // Only a level still in warm-up is built again. A change in the middle of a race just stores
    // the flag, and the level under way goes on.
    if (c->GameStateMachine.CurrentState() == &c->GS_WARMUP && self->app_)
      c->Warmup(self->app_->GetPlayerLevel());
  });
  if (options.sound) BuildSound(contentDir, parent, settings);

  // A bad locale file costs that language only (logged); the device's language is asked at creation.
  auto& localization =
      scene.CreateGameObject("Localization", &parent).AddComponent<toolkit::LocalizationManager>();
  localization.localesList =
      toolkit::LocalesLoader::LoadFolderLogged(contentDir / toolkit::LocalesLoader::kFolder);
  localization.autoSetLang = true;

  auto& cohorts = scene.CreateGameObject("Cohorts", &parent).AddComponent<toolkit::ToolkitABCohortProvider>();
  cohorts.cohortsDef = abTests.cohorts;
  // Tests whether a seed was given, not its value, so a seed of 0 counts too.
  if (options.cohortSeed) cohorts.SeedDraws(*options.cohortSeed);
  auto& features = scene.CreateGameObject("Features", &parent).AddComponent<toolkit::ABFeaturesController>();
  // The features and the bridge share this one provider, so both take their cohorts from the same
  // object.
  features.cohortProvider = engine::Ref<toolkit::IABCohortProvider>(&cohorts);
  features.def = abTests.features;
  auto& bridge = scene.CreateGameObject("MetaTessel", &parent).AddComponent<Varn::MetaTessel>();
  bridge.cohortProvider = &cohorts;
  BuildAds(options, contentDir, bridge);
  // While an ad plays, the game is not heard.
  if (toolkit::AdsController* ads = ads_.Get(); ads != nullptr && audioManager_)
    ads->onFullScreenAd.Add([manager = audioManager_](bool showing) {
      if (toolkit::AudioManager* m = manager.Get()) m->SetMasterEnabled(!showing);
    });

  auto& analytics = scene.CreateGameObject("Analytics", &parent).AddComponent<AnalyticsController>();
  analytics.coreGame = &Core();
  auto& app = scene.CreateGameObject("AppController", &parent).AddComponent<AppController>();
  app.coreGame = &Core();
  app.savedDataController = &savedData;
  scene.CreateGameObject("DevViews", &parent).AddComponent<DevViews>().coreGame = &Core();
  if (options.autoplay) {
    auto& driver = scene.CreateGameObject("Autoplay", &parent).AddComponent<AutoplayDriver>();
    driver.app = &app;
    autoplay_ = &driver;
  }
  // Set before the activation and before BuildScreens, which passes it to the screens' root
  // controller.
  app_ = &app;
  root.SetActive(true);
  if (options.screens) BuildScreens(contentDir);
  // The driver was created before the screens, so it gets their root only now. Without screens,
  // uiRoot_ is still empty here.
  if (AutoplayDriver* driver = autoplay_.Get()) driver->uiRoot = uiRoot_;

  // Filled last: code that runs during the activations above cannot yet use the accessors for
  // these.
  savedData_ = &savedData;
  settings_ = &settings;
  bridge_ = &bridge;
  features_ = &features;
  cohorts_ = &cohorts;
  localization_ = &localization;
}

// Builds the screens from their layout and hands each the game objects it needs before showing
// them. uiRoot_ is set only when this succeeds.
void AppScene::BuildScreens(const std::filesystem::path& contentDir) {
  std::error_code error;
  // A content folder without this layout simply has no screens, and nothing is logged. The
  // error_code overload reports a file system failure as "not there" instead of throwing.
  if (!std::filesystem::exists(contentDir / content::kLayoutsDir / content::kUIRootLayout, error)) return;
  content::Report report;
  engine::GameObject* ui = content::BuildLayout(Scene(), contentDir, content::kUIRootLayout, nullptr, report);
  for (const content::ReportEntry& entry : report.Entries())
    engine::Log::Error("The screens' layout is faulty: " + entry.Text());
  // A layout with faults is still used as long as it produced a root object.
  if (ui == nullptr) return;
  if (auto* root = ui->GetComponent<UIRootController>()) root->appController = app_;
  std::vector<UIDisplayOnTouch*> hands;
  ui->GetComponentsInChildren(hands, true);
  for (UIDisplayOnTouch* hand : hands) hand->CoreDef = Core().def;
  std::vector<UIRaceCoach*> coaches;
  ui->GetComponentsInChildren(coaches, true);
  for (UIRaceCoach* coach : coaches) coach->core = &Core();
  // Empty when sound is off; the coin displays then keep the sounds they already have. The clips
  // are read from the game audio because BuildSound moved them there.
  if (const GameAudio* audio = gameAudio_.Get()) {
    std::vector<UICoins*> coins;
    ui->GetComponentsInChildren(coins, true);
    for (UICoins* display : coins) {
      display->collectCoinSFX = AsSFX(audio->sounds.coinCollect, audio->group);
      display->collectCoinDoneSFX = AsSFX(audio->sounds.coinLand, audio->group);
    }
  }
  // After the app's services: the screens read the settings and the bridge as they wake.
  ui->SetActive(true);
  uiRoot_ = ui;
}

}  // namespace tilerush
