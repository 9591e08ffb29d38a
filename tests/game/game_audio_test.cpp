// The race heard: the game's sounds at the player's moments, switched by the saved
// sound setting, read from the content's sounds file.

#include "scenes/game_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <span>

#include "app/app_settings.h"
#include "characters/character.h"
#include "characters/player.h"
#include "content/game_data.h"
#include "core/core_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "toolkit/audio/audio_manager.h"
#include "ui/ui_coins.h"

namespace tilerush {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs the whole game with an audio system whose mixed output is tapped, so a test can check both
// which sound players exist and how loud the result is. The bot plays only when a test sets
// botFrom.
class GameAudioTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    AppSceneOptions options;
    // Fixed seeds for the race and the bot.
    options.race.coreSeed = 7;
    options.autoplay = true;
    options.sound = true;
    game = std::make_unique<AppScene>(options);
    audio = &game->Scene().AddSystem<engine::AudioSystem>(engine::AudioSystem::Options{false});
    // Keeps the highest absolute sample. It only rises, so a test must set `loudest` back to 0
    // before it measures silence.
    audio->SetOutputTap([this](std::span<const float> block) {
      for (float s : block) loudest = std::max(loudest, std::fabs(s));
    });
    bot = std::make_unique<AutoplayBot>(game->Scene(), game->Core(), 99);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The bot's finger comes down once the main menu has gone (a touch that began
      // over it would be the menu's for its whole life).
      if (botFrom >= 0 && game->Scene().Time().FrameCount() >= botFrom) bot->Tick();
      // The bot acts before the frame runs, so its touch is there for that same frame.
      game->Scene().RunFrame(kFrame);
    }
  }
  /// Sound players named after `clip` alive under the game's audio now.
  int Playing(const std::string& clip) const {
    int n = 0;
    std::vector<GameAudio*> all;
    // Looks only at direct children of each GameAudio object, and tells the players apart by their
    // object name, "SFX_" and the clip.
    game->Scene().FindObjectsOfType(all);
    for (const GameAudio* a : all)
      for (int i = 0; i < a->GetTransform().ChildCount(); ++i)
        if (a->GetTransform().GetChild(i)->GetGameObject().Name() == "SFX_" + clip) ++n;
    return n;
  }

  // Declared before the bot and so destroyed after it, because the bot was built on this game's
  // scene and core.
  std::unique_ptr<AppScene> game;
  engine::AudioSystem* audio = nullptr;
  std::unique_ptr<AutoplayBot> bot;
  float loudest = 0.0f;
  // Frame number from which the bot is ticked; negative means it never is.
  int64_t botFrom = -1;
};

TEST_F(GameAudioTest, TakingTilesIsHeardAndTheSoundSettingMutesIt) {
  // Set explicitly, so the test does not depend on what the setting starts as.
  game->Settings().SetAudioEnabled(true);
  Frames(2);
  ASSERT_EQ(game->Core().GameStateMachine.CurrentState(), &game->Core().GS_STARTED);
  botFrom = game->Scene().Time().FrameCount() + 60;
  Character& player = *game->Core().CurrentPlayer()->character;
  int heard = 0;
  // At most 900 frames, 15 seconds of game time; the loop ends early at six tiles.
  for (int i = 0; i < 900 && player.nbrTile() < 6; ++i) {
    Frames(1);
    // Adds the players alive in each frame, so one sound that lives ten frames counts ten times.
    // The sum shows that something was heard, not how often.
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
  // The player must go on taking tiles with the sound off, or the silence would prove nothing; the
  // check after the loop makes sure of that.
  for (int i = 0; i < 600 && player.nbrTile() < before + 6; ++i) Frames(1);
  EXPECT_GT(player.nbrTile(), before);
  EXPECT_LT(loudest, 1e-4f) << "muted sources keep playing, unheard";
}

TEST_F(GameAudioTest, WonCoinsChimeOnceAsTheyStartAndTickAsEachLands) {
  Frames(2);
  ASSERT_NE(game->UIRoot(), nullptr);
  UICoins* coins = game->UIRoot()->GetComponentInChildren<UICoins>(true);
  ASSERT_NE(coins, nullptr);
  ASSERT_TRUE(coins->collectCoinDoneSFX.has_value());
  EXPECT_FLOAT_EQ(coins->collectCoinDoneSFX->volume, 0.3f) << "as the sounds file says";

  // Counts the coin sounds, whose players hang under the coins object and not under GameAudio.
  // `volume` is left untouched if no player with a source is found.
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
  // Checked before another frame runs, so the chime must start within the call itself, once for
  // all three coins.
  EXPECT_EQ(players("coin", &collectVolume), 1) << "one chime for the win";
  EXPECT_FLOAT_EQ(collectVolume, 0.6f);
  int landed = 0;
  for (int i = 0; i < 180; ++i) {
    const int before = players("coin_arrival");
    Frames(1);
    // Only rises count: from 1 to 2 players adds one, from 2 to 1 adds nothing. A tick that ended
    // in the same frame as another began would be missed.
    landed += std::max(0, players("coin_arrival") - before);
  }
  EXPECT_EQ(landed, 3) << "a tick for every coin that reaches the counter";
}

TEST(GameAudioLoadTest, ABadSoundsFileIsAFaultNamingItAndTheBuiltInSoundsStand) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tilerush_game_audio_test";
  std::filesystem::create_directories(dir / "audio");
  // A clip name, a volume and text that does not parse: each goes through the same checks.
  for (const char* text : {R"({"tileTaken": {"clip": "no_such_sound"}})",
                           R"({"wave": {"clip": "stun", "volume": 3}})", "{not json"}) {
    SCOPED_TRACE(text);
    // The temporary stream is closed at the end of the statement, so the text is on disk before it
    // is loaded.
    std::ofstream(dir / kSoundsFile, std::ios::trunc) << text;
    content::Report report;
    const GameAudioSounds sounds = LoadGameAudio(dir, report);
    EXPECT_FALSE(report.Ok());
    EXPECT_TRUE(report.HasFault(kSoundsFile));
    // Even the entry the bad file names keeps a usable clip.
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
