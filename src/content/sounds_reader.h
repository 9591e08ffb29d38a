#pragma once
// The race's sounds as <content>/audio/sounds.json names them: each one's clip,
// volume and pitch. A clip is read from "<content>/audio/<clip>.wav" when that file
// exists (a name that would leave the folder is a fault), else it is the synthesized
// sound of that name (toolkit::GameSounds).
//
//   LoadGameAudio(contentDir, report)   the sounds; a bad file is a fault in `report`
//                                       (the built-in sounds stand); the game reads it
//                                       at start-up and --validate-data checks it

#include <filesystem>

#include "content/report.h"
#include "platform/audio/audio_clip.h"
#include "toolkit/audio/game_sounds.h"

namespace tilerush::content {

struct GameSound {
  engine::AudioClipPtr clip;
  float volume = 1.0f;
  bool risingPitch = false;
};

struct GameAudioSounds {
  GameSound tileTaken, bridgeTile, doorOpen, stun, wave, victory, defeat, click, coinCollect, coinLand, music;
  float rivalVolume = 0.35f;   ///< rivals' sounds, against the player's own
  float rivalTileGap = 0.12f;  ///< seconds between two rival tile sounds, at least
  float rivalDistance = 6.0f;  ///< metres up to which a rival is heard at its full (rival) volume
};

inline constexpr const char* kSoundsFile = "audio/sounds.json";

GameAudioSounds LoadGameAudio(const std::filesystem::path& contentDir, Report& report);
/// The same with the built-in sounds given (made on first use, or already made).
GameAudioSounds LoadGameAudio(const std::filesystem::path& contentDir, Report& report,
                              const toolkit::GameSounds& builtIn);

}  // namespace tilerush::content
