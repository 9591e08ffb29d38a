// The race heard: the game's sounds at the player's moments, switched by the saved
// sound setting, read from the content's sounds file.

#include "scenes/game_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <span>
#include <thread>

#include "app/app_controller.h"
#include "app/app_settings.h"
#include "characters/character.h"
#include "characters/player.h"
#include "content/game_data.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/storage/player_prefs.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/autoplay/screen_tapper.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/ui_fake_video_ad.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/audio/button_sounds_controller.h"
#include "ui/ui_coins.h"

namespace tilerush {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each test gets a whole game with the race's core seed fixed at 7 and drives it through Frames.
// Sound is checked in two ways: by the sample peak gathered in loudest, and by counting the
// objects named "SFX_" plus a clip name. A test that needs other options drops game and builds its
// own, and then has to renew whatever it uses that came from the old one.
class GameAudioTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    AppSceneOptions options;
    options.race.coreSeed = 7;
    options.autoplay = true;
    options.sound = true;
    game = std::make_unique<AppScene>(options);
    audio = &game->Scene().AddSystem<engine::AudioSystem>(engine::AudioSystem::Options{false});
    // The peak only climbs, whatever is played later, so a test that wants to show silence must
    // first set loudest back to zero.
    audio->SetOutputTap([this](std::span<const float> block) {
      for (float s : block) loudest = std::max(loudest, std::fabs(s));
    });
    bot = std::make_unique<AutoplayBot>(game->Scene(), game->Core(), 99);
  }
  // The bot is ticked before the frame is run, so its touch is there for that same frame. While
  // botFrom is negative the bot stays idle, however many frames pass.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The bot's finger comes down once the main menu has gone (a touch that began
      // over it would be the menu's for its whole life).
      if (botFrom >= 0 && game->Scene().Time().FrameCount() >= botFrom) bot->Tick();
      game->Scene().RunFrame(kFrame);
    }
  }
  /// Sound players named after `clip` alive under the game's audio now.
  int Playing(const std::string& clip) const {
    int n = 0;
    std::vector<GameAudio*> all;
    game->Scene().FindObjectsOfType(all);
    // Only direct children of a GameAudio are looked at, so the rivals' sounds, which have no
    // parent, stay out of the count.
    for (const GameAudio* a : all)
      for (int i = 0; i < a->GetTransform().ChildCount(); ++i)
        if (a->GetTransform().GetChild(i)->GetGameObject().Name() == "SFX_" + clip) ++n;
    return n;
  }

  std::unique_ptr<AppScene> game;
  // Comes from the scene inside game, so after game is replaced it must be taken anew before it is
  // used.
  engine::AudioSystem* audio = nullptr;
  std::unique_ptr<AutoplayBot> bot;
  float loudest = 0.0f;
  // Frame number from which the bot plays; -1 keeps it off.
  int64_t botFrom = -1;
};

TEST_F(GameAudioTest, TakingTilesIsHeardAndTheSoundSettingMutesIt) {
  // A fresh save is muted, so without this switch nothing would reach the output.
  game->Settings().SetAudioEnabled(true);
  Frames(2);
  ASSERT_EQ(game->Core().GameStateMachine.CurrentState(), &game->Core().GS_STARTED);
  botFrom = game->Scene().Time().FrameCount() + 60;
  Character& player = *game->Core().CurrentPlayer()->character;
  int heard = 0;
  // Gives the bot at most 900 frames, 15 seconds of game time, to take six tiles.
  for (int i = 0; i < 900 && player.nbrTile() < 6; ++i) {
    Frames(1);
    // Adds the players alive in each frame, so one sound lasting ten frames adds ten. The sum
    // tells whether the clip was heard, not how often.
    heard += Playing("tile_taken");
  }
  ASSERT_GE(player.nbrTile(), 6) << game->Core().CurrentStateName();
  EXPECT_GT(heard, 0);
  EXPECT_GT(loudest, 0.01f);

  game->Settings().SetAudioEnabled(false);
  float db = 0.0f;
  ASSERT_TRUE(game->Settings().audioManager->mixer->GetFloat("SFXVolume", db));
  EXPECT_FLOAT_EQ(db, toolkit::AudioManager::kDisabledDb);
  Frames(2);  // what was mixed before the switch is gone
  loudest = 0.0f;
  const int before = player.nbrTile();
  // Tiles must go on being taken while muted, or the silence would prove nothing; the check on the
  // count below makes sure at least one was.
  for (int i = 0; i < 600 && player.nbrTile() < before + 6; ++i) Frames(1);
  EXPECT_GT(player.nbrTile(), before);
  // A peak of 1e-4 of full scale is 80 dB down.
  EXPECT_LT(loudest, 1e-4f) << "muted sources keep playing, unheard";
}

TEST_F(GameAudioTest, TheSoundsAreMadeAfterTheFirstFrameAndTheMutedMusicKeepsItsPlace) {
  const GameAudio* sounds = nullptr;
  std::vector<GameAudio*> all;
  game->Scene().FindObjectsOfType(all);
  ASSERT_EQ(all.size(), 1u);
  sounds = all.front();
  Frames(1);
  ASSERT_NE(sounds->Music(), nullptr) << "the music starts with the first frame";
  EXPECT_FALSE(sounds->sounds.music.clip->Ready()) << "a fresh save is muted: nothing to make yet";
  EXPECT_FALSE(sounds->sounds.click.clip->Ready());
  Frames(1);
  // Waits up to 1000 x 5 ms, five seconds of real time, for the background work. No frame runs
  // meanwhile, so the scene's clock stands still.
  for (int i = 0; i < 1000 && !sounds->sounds.music.clip->Ready(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The loop above waited for the music alone, so this also requires the other three clips to be
  // ready by the time the music is.
  for (const GameSound* s :
       {&sounds->sounds.click, &sounds->sounds.tileTaken, &sounds->sounds.victory, &sounds->sounds.music})
    EXPECT_TRUE(s->clip->Ready()) << s->clip->Name() << " made in the background";
  // Two frames have run since the start, so the position is 2/60 s, about 0.033. The real time
  // spent waiting adds nothing, and neither does the moment the clip became ready.
  EXPECT_NEAR(sounds->Music()->PlaybackTime(), 2 * kFrame, 1e-6) << "it played on, silently, meanwhile";
  game->Settings().SetAudioEnabled(true);
  Frames(2);
  EXPECT_GT(loudest, 0.0f);
}

TEST_F(GameAudioTest, WonCoinsChimeOnceAsTheyStartAndTickAsEachLands) {
  Frames(2);
  ASSERT_NE(game->UIRoot(), nullptr);
  UICoins* coins = game->UIRoot()->GetComponentInChildren<UICoins>(true);
  ASSERT_NE(coins, nullptr);
  ASSERT_TRUE(coins->collectCoinDoneSFX.has_value());
  EXPECT_FLOAT_EQ(coins->collectCoinDoneSFX->volume, 0.3f) << "as the sounds file says";

  // Counts the clip's players directly under the coins and, if asked, hands back the volume of the
  // last one found. With no match the volume is left as it was.
  const auto players = [coins](const std::string& clip, float* volume = nullptr) {
    int n = 0;
    for (int i = 0; i < coins->GetTransform().ChildCount(); ++i) {
      const engine::GameObject& child = coins->GetTransform().GetChild(i)->GetGameObject();
      if (child.Name() != "SFX_" + clip) continue;
      ++n;
      if (const auto* source = child.GetComponent<engine::AudioSource>();
          source != nullptr && volume != nullptr)
        *volume = source->volume;
    }
    return n;
  };
  coins->OnWinCurrency(3, &game->Core().CurrentPlayer()->character->GetTransform());
  float collectVolume = 0.0f;
  // Checked before any frame is run, so the chime has to start within the OnWinCurrency call
  // itself.
  EXPECT_EQ(players("coin", &collectVolume), 1) << "one chime for the win";
  EXPECT_FLOAT_EQ(collectVolume, 0.6f);
  int landed = 0;
  for (int i = 0; i < 180; ++i) {
    const int before = players("coin_arrival");
    Frames(1);
    // Only rises are added: going from 0 to 2 players counts two landings, while a drop from 2 to
    // 1, a tick that has ended, counts as zero and takes nothing away.
    landed += std::max(0, players("coin_arrival") - before);
  }
  EXPECT_EQ(landed, 3) << "a tick for every coin that reaches the counter";
}

TEST_F(GameAudioTest, EveryButtonClicksAndTheMusicLoopsOnItsOwnSwitch) {
  game->Settings().SetAudioEnabled(true);
  Frames(30);  // the menu has gone, the race screen is in
  std::vector<toolkit::ButtonSoundsController*> controllers;
  game->Scene().FindObjectsOfType(controllers);
  ASSERT_EQ(controllers.size(), 1u);
  const auto clicks = [&] {
    int n = 0;
    const engine::Transform& t = controllers[0]->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) n += t.GetChild(i)->GetGameObject().Name() == "SFX_button_click";
    return n;
  };
  ScreenTapper tapper(game->Scene());
  // The order matters: Keep sits in the popup that belongs to Quit, and the 12 frames after each
  // tap give the screen time to change before the next button is tested with CanTap.
  for (const char* path : {"Race/Race/Quit", "Race/Race/QuitPopup/Panel/Keep"}) {
    SCOPED_TRACE(path);
    engine::GameObject* button = ScreenTapper::Find(*game->UIRoot(), path);
    ASSERT_TRUE(ScreenTapper::CanTap(button));
    // Taken anew for each button, since click players from the previous tap may or may not still
    // be there.
    const int before = clicks();
    ASSERT_TRUE(tapper.Tap(*button));
    EXPECT_EQ(clicks(), before + 1);
    Frames(12);
  }

  // This local hides the fixture's audio, which is the AudioSystem and not the GameAudio.
  GameAudio* audio = game->Scene().FindObjectOfType<GameAudio>();
  ASSERT_NE(audio, nullptr);
  const engine::AudioSource* music = audio->Music();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->outputAudioMixerGroup->Name(), "Music");
  float musicDb = 0.0f, sfxDb = 0.0f;
  const auto& mixer = *game->Settings().audioManager->mixer;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", musicDb));
  EXPECT_FLOAT_EQ(musicDb, toolkit::AudioManager::kEnabledDb);
  game->Settings().SetMusicEnabled(false);
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", musicDb) && mixer.GetFloat("SFXVolume", sfxDb));
  EXPECT_FLOAT_EQ(musicDb, toolkit::AudioManager::kDisabledDb);
  EXPECT_FLOAT_EQ(sfxDb, toolkit::AudioManager::kEnabledDb) << "the effects stay on";
  // The fallback is 1, so reading 0 shows that the setting was really written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AppSettings::kMusicKey, 1), 0) << "a player preference";
  // Leaving out the first letter matches both "Music" and "music".
  EXPECT_EQ(ReadFile("saved_data.json").find("usic"), std::string::npos) << "not in the save record";
  // The music's own switch goes back on first, so the disabled level read below can only come from
  // the sound switch.
  game->Settings().SetMusicEnabled(true);
  game->Settings().SetAudioEnabled(false);
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", musicDb));
  EXPECT_FLOAT_EQ(musicDb, toolkit::AudioManager::kDisabledDb) << "the sound switch silences the music too";
}

TEST_F(GameAudioTest, RivalsAreHeardQuieterWhereTheyStand) {
  game->Settings().SetAudioEnabled(true);
  Frames(2);
  botFrom = game->Scene().Time().FrameCount() + 60;
  const Character& player = *game->Core().CurrentPlayer()->character;
  const float playerVolume = game->Scene().FindObjectOfType<GameAudio>()->sounds.tileTaken.volume;
  int rivalSounds = 0;
  for (int i = 0; i < 900 && rivalSounds < 3; ++i) {
    Frames(1);
    // Searches the whole scene, because the rivals' sounds are not children of the GameAudio.
    std::vector<engine::AudioSource*> sources;
    game->Scene().FindObjectsOfType(sources);
    for (const engine::AudioSource* s : sources) {
      // A tile sound with a parent is the player's own; those without one belong to the rivals.
      if (s->GetGameObject().Name() != "SFX_tile_taken" || s->GetTransform().Parent() != nullptr) continue;
      // A source is met again in each frame it lives, so this counts sightings and not separate
      // sounds.
      ++rivalSounds;
      EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
      EXPECT_LT(s->volume, playerVolume * 0.5f);
      EXPECT_GT(engine::Vector3::Distance(s->GetTransform().Position(), player.GetTransform().Position()),
                0.1f);
    }
  }
  EXPECT_GE(rivalSounds, 3);
}

// The race won for real (the bot plays it) and the victory screen left up: the
// jingle once, and the celebration's waves are not heard as attacks.
TEST_F(GameAudioTest, TheVictoryJinglePlaysOnceWhileTheScreenStaysUp) {
  game.reset();
  AppSceneOptions options;
  options.race.coreSeed = 7;
  options.sound = true;
  game = std::make_unique<AppScene>(options);
  game->Scene().AddSystem<engine::AudioSystem>(engine::AudioSystem::Options{false});
  // The fixture's bot was built on the scene and core of the dropped game, so a new one is needed
  // before botFrom lets Frames tick it.
  bot = std::make_unique<AutoplayBot>(game->Scene(), game->Core(), 99, *AutoplaySettings::ForSkill("expert"));
  game->Settings().SetAudioEnabled(true);
  Frames(2);
  // Autoplay is not set in these options, so the test starts the race itself.
  game->App().Go();
  botFrom = game->Scene().Time().FrameCount() + 2;
  // Allows 7200 frames, two minutes of game time, for the win.
  for (int i = 0; i < 60 * 120 && game->Core().GameStateMachine.CurrentState() != &game->Core().GS_WON; ++i)
    Frames(1);
  ASSERT_EQ(game->Core().CurrentStateName(), std::string("GS_WON"));
  const int64_t scoreAtWin = game->Core().scoreController->Score();
  int jingles = 0, waves = 0;
  for (int i = 0; i < 60 * 10; ++i) {
    // Counted before the frame, so that a rise across it marks a sound that started in it.
    const int j = Playing("victory"), w = Playing("wave_launch");
    Frames(1);
    jingles += std::max(0, Playing("victory") - j);
    waves += std::max(0, Playing("wave_launch") - w);
  }
  // A jingle already sounding when the loop began is missing from the rises, so the players still
  // alive at the end are added.
  EXPECT_LE(jingles + Playing("victory"), 1);
  EXPECT_EQ(waves, 0);
  EXPECT_EQ(game->Core().scoreController->Score(), scoreAtWin)
      << "the celebration scores nothing: the screen, the event and the payment agree";
}

TEST_F(GameAudioTest, WhileAnAdPlaysTheGameIsSilent) {
  // botFrom stays at -1 throughout this test, so Frames never touches the bot made for the game
  // dropped here.
  game.reset();
  AppSceneOptions options;
  options.race.coreSeed = 7;
  options.sound = true;
  options.fakeAds = true;
  game = std::make_unique<AppScene>(options);
  audio = &game->Scene().AddSystem<engine::AudioSystem>(engine::AudioSystem::Options{false});
  game->Settings().SetAudioEnabled(true);
  Frames(2);
  ASSERT_NE(game->Ads(), nullptr);
  // Shows the sound was on beforehand, so the silence below is due to the ad.
  EXPECT_TRUE(audio->Audible());
  bool answered = false;
  game->Ads()->ShowVideoAd([&answered](toolkit::AdResult) { answered = true; });
  Frames(1);
  EXPECT_FALSE(audio->Audible()) << "the interstitial is up";
  toolkit::UIFakeVideoAd* view = game->FakeInterstitial();
  ASSERT_NE(view, nullptr);
  // The finish button need not be ready at once; up to 600 frames, ten seconds, are given for it
  // to become tappable.
  for (int i = 0; i < 600 && !ScreenTapper::CanTap(view->finishButton.Get()); ++i) Frames(1);
  ScreenTapper tapper(game->Scene());
  ASSERT_TRUE(tapper.Tap(*view->finishButton));
  Frames(1);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(audio->Audible()) << "back with the game";
}

TEST(GameAudioLoadTest, ABadSoundsFileIsAFaultNamingItAndTheBuiltInSoundsStand) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tilerush_game_audio_test";
  // The folder has to exist first, because ofstream creates files but no directories.
  std::filesystem::create_directories(dir / "audio");
  // One text per kind of fault: a clip name that is not known, a volume of 3, and text that is not
  // JSON at all.
  for (const char* text : {R"({"tileTaken": {"clip": "no_such_sound"}})",
                           R"({"wave": {"clip": "stun", "volume": 3}})", "{not json"}) {
    SCOPED_TRACE(text);
    std::ofstream(dir / kSoundsFile, std::ios::trunc) << text;
    // A new report for each text, so a fault from one round cannot satisfy the checks of the next.
    content::Report report;
    const GameAudioSounds sounds = LoadGameAudio(dir, report);
    EXPECT_FALSE(report.Ok());
    EXPECT_TRUE(report.HasFault(kSoundsFile));
    // The click is named in none of the texts, the other two in one each, and all three must still
    // have a clip after every kind of fault.
    EXPECT_TRUE(sounds.tileTaken.clip && sounds.wave.clip && sounds.click.clip);
  }
  // The game's own file loads clean.
  content::Report report;
  LoadGameAudio(content::DefaultDataDir(), report);
  EXPECT_TRUE(report.Ok());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tilerush
