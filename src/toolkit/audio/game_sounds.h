#pragma once
// The game's sounds, synthesized, so no recorded audio is needed: short effects
// for the race and the screens, and a music loop of eight bars. Each is made when
// it is first played or prepared (ClipPreparer makes them after the first frame),
// not at start-up: they were a tenth of it, the music loop most.
//
//   GameSounds::Make()          every sound, made on first use (the same samples)
//   GameSounds::Make(When::Now) every sound, rendered now
//   sounds.All()                the same as a list, each clip named as below
//   ExportGameSounds(dir)       writes them to "<dir>/<name>.wav" for listening
//
// Names: tile_taken, wave_launch, stun, door_open, coin, coin_arrival,
// button_click, victory, defeat, music_loop.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace toolkit {

struct GameSounds {
  engine::AudioClipPtr tileTaken;    ///< a tile changes to the player's colour
  engine::AudioClipPtr waveLaunch;   ///< the special attack's wave leaves
  engine::AudioClipPtr stun;         ///< a character is stunned
  engine::AudioClipPtr doorOpen;     ///< a door opens for its owner
  engine::AudioClipPtr coin;         ///< coins are paid on the victory screen
  engine::AudioClipPtr coinArrival;  ///< one flying coin reaches the counter
  engine::AudioClipPtr buttonClick;  ///< a button or toggle of the interface
  engine::AudioClipPtr victory;
  engine::AudioClipPtr defeat;
  engine::AudioClipPtr musicLoop;  ///< loops seamlessly

  enum class When { OnFirstUse, Now };
  /// Every sound: clips that render on first use (AudioClip::Deferred), or rendered now.
  static GameSounds Make(When when = When::OnFirstUse);
  /// Every clip, in the order of the fields.
  std::vector<engine::AudioClipPtr> All() const;
};

/// Writes every game sound to `<dir>/<name>.wav`, creating `dir` when missing.
/// Returns an empty string on success, otherwise what failed (folder or file and reason).
std::string ExportGameSounds(const std::filesystem::path& dir);

}  // namespace toolkit
