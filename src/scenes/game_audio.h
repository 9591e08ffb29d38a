#pragma once
// GameAudio: the race heard. It plays the game's sounds at the moments the player
// notices, as <content>/audio/sounds.json names them:
//
//   tileTaken    the player takes a tile (climbing the major scale along a streak)
//   bridgeTile   the player's wave sweeps tiles up (once per frame of the sweep)
//   doorOpen     the player holds enough tiles: its door opens
//   stun         the player stuns a rival, or is stunned
//   wave         the player's wave leaves
//   victory, defeat   the level is won or lost
//   click        every button and toggle (through ButtonSoundsController)
//   coinCollect  coins are won (once per win, as they start to fly)
//   coinLand     each flying coin reaches the coin counter
//
// Sounds go to the mixer's SFX group, which AudioManager mutes and unmutes with the
// saved sound setting. The sounds are read by content/sounds_reader.h.

#include <filesystem>
#include <string>

#include "content/sounds_reader.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "toolkit/audio/sfx.h"

namespace tilerush {

class Character;
class CoreController;

using content::GameAudioSounds;
using content::GameSound;
using content::kSoundsFile;
using content::LoadGameAudio;

/// The sound as an effect record of the mixer group `group`.
toolkit::SFX AsSFX(const GameSound& sound, const engine::AudioMixerGroupPtr& group);

class GameAudio : public engine::Component {
  ENGINE_COMPONENT(GameAudio)

 public:
  /// Editor-set.
  engine::Ref<CoreController> core;
  GameAudioSounds sounds;
  engine::AudioMixerGroupPtr group;

  GameAudio() = default;
  GameAudio(const GameAudio& other) = default;

  void Awake() override;
  void Update() override;

  /// Plays `sound` now (a short-lived player object under this one).
  void Play(const GameSound& sound, int streak = 0);

 private:
  void Follow(Character& chara);

  engine::Ref<Character> followed_;
  bool wasAttacking_ = false;
  int streak_ = 0;
  double lastTileTime_ = -1.0;
  int64_t lastSweepFrame_ = -1;
};

}  // namespace tilerush
