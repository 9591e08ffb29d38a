// The synthesized sounds of the game and their export.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/audio/audio_format.h"
#include "toolkit/audio/game_sounds.h"

namespace toolkit {
namespace {

// Takes the largest distance from zero, so negative swings count as well; a clip without samples
// gives 0.
float Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (const float s : clip.Samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

TEST(GameSoundsTest, TenDistinctNamedSoundsWithinFullScaleAndAnExactMusicLoop) {
  const GameSounds sounds = GameSounds::Make();
  std::set<std::string> names;
  for (const auto& clip : sounds.All()) {
    ASSERT_NE(clip, nullptr);
    names.insert(clip->Name());
    // The lower bound catches a silent or nearly silent clip, the upper one a clip that would
    // crowd the others when they play together.
    EXPECT_GT(Peak(*clip), 0.3f) << clip->Name();
    EXPECT_LE(Peak(*clip), 0.8f) << clip->Name() << " leaves headroom for the mix";
    if (clip != sounds.musicLoop) {
      EXPECT_LT(clip->Length(), 2.5) << clip->Name() << " is an effect";
    }
  }
  EXPECT_EQ(names,
            (std::set<std::string>{"tile_taken", "wave_launch", "stun", "door_open", "coin", "coin_arrival",
                                   "button_click", "victory", "defeat", "music_loop"}));
  EXPECT_LT(sounds.tileTaken->Length(), 0.15) << "it plays for every tile";
  // Eight bars in 16 seconds are 32 beats of half a second, four to the bar. A frame more or less
  // would make the loop drift from the beat.
  EXPECT_EQ(sounds.musicLoop->Frames(), 16 * engine::kSampleRate) << "eight bars at 120 beats a minute";
  const auto m = sounds.musicLoop->Samples();
  // Samples are interleaved stereo, so size - 2 is the left sample of the last frame, compared
  // with the left sample of the first.
  EXPECT_LT(std::fabs(m[m.size() - 2] - m[0]), 0.2f) << "the loop's end runs into its start";
}

TEST(GameSoundsTest, SoundsMadeOnFirstUseHaveTheSamplesOfSoundsMadeAtOnce) {
  const GameSounds later = GameSounds::Make();
  const GameSounds now = GameSounds::Make(GameSounds::When::Now);
  const auto lazy = later.All(), eager = now.All();
  ASSERT_EQ(lazy.size(), eager.size());
  for (size_t i = 0; i < lazy.size(); ++i) {
    // Must come before Samples() below, which needs the audio itself; name and length are compared
    // while the clip is still unmade.
    EXPECT_FALSE(lazy[i]->Ready()) << lazy[i]->Name() << " is not made at start-up";
    EXPECT_EQ(lazy[i]->Name(), eager[i]->Name());
    EXPECT_EQ(lazy[i]->Frames(), eager[i]->Frames()) << lazy[i]->Name() << " knows its length unmade";
    const auto a = lazy[i]->Samples(), b = eager[i]->Samples();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << lazy[i]->Name();
  }
}

TEST(GameSoundsTest, ExportWritesOneReadableWavPerSound) {
  const auto dir = std::filesystem::temp_directory_path() / "tilerush_sounds_export_test" / "nested";
  // A failed ASSERT returns before the cleanup at the end, so leftovers of an earlier run go
  // first. It also means the export has to create both folder levels.
  std::filesystem::remove_all(dir.parent_path());
  ASSERT_EQ(ExportGameSounds(dir), "");
  const GameSounds sounds = GameSounds::Make();
  for (const auto& clip : sounds.All()) {
    const engine::AudioClipResult back = engine::AudioClip::LoadWav((dir / (clip->Name() + ".wav")).string());
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.clip->Frames(), clip->Frames());
  }

  // A regular file stands where a folder is needed, so creating "sub" below it fails whatever the
  // user's permissions are.
  std::ofstream(dir.parent_path() / "a_file") << "x";
  const std::string error = ExportGameSounds(dir.parent_path() / "a_file" / "sub");
  EXPECT_NE(error.find("sound export folder"), std::string::npos) << error;
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace toolkit
