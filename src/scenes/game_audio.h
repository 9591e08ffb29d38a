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
//   music        loops under the menus and the race (its own group, "Music")
//
// Rivals are heard too, quieter (`rivalVolume`) and placed by their distance to
// the player (the listener follows the player): their tiles (at most one every
// `rivalTileGap` seconds) and their waves. The victory jingle plays once per win;
// the celebration's waves after it are silent.
//
// Sounds go to the mixer's SFX group, which AudioManager mutes and unmutes with the
// saved sound setting. The sounds are read by content/sounds_reader.h. The built-in
// ones are synthesised when first needed; once the first frame is drawn, a scene that
// is heard (it has an audio system) makes them all in the background.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds_reader.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_preparer.h"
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
  engine::AudioMixerGroupPtr musicGroup;    ///< may be empty: no music
  engine::Ref<engine::Transform> listener;  ///< follows the player; may be missing

  GameAudio() = default;
  GameAudio(const GameAudio& other) = default;

  void Awake() override;
  void Update() override;

  /// Plays `sound` now (a short-lived player object under this one).
  void Play(const GameSound& sound, int streak = 0);
  /// Plays a rival's `sound`, quieter, where `chara` stands.
  void PlayAt(const GameSound& sound, const Character& chara);
  /// The music's source (looping, started at the first frame), or null.
  engine::AudioSource* Music() const { return music_.Get(); }

 private:
  void Follow(Character& chara);
  void HearRivals();
  void StartMusic();
  /// After the first frame: the sounds not made yet are made ahead of their first play.
  void PrepareSounds();

  struct Rival {
    engine::Ref<Character> chara;
    bool wasAttacking = false;
  };
  engine::Ref<Character> followed_;
  std::vector<Rival> rivals_;
  engine::Ref<engine::AudioSource> music_;
  std::shared_ptr<engine::ClipPreparer> preparer_;
  double lastRivalTileTime_ = -1.0;
  bool jinglePlayed_ = false;
  bool wasAttacking_ = false;
  int streak_ = 0;
  double lastTileTime_ = -1.0;
  int64_t lastSweepFrame_ = -1;
};

}  // namespace tilerush
