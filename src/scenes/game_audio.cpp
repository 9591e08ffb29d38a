/*
 * Turns the race's events into sounds, and polls once a frame for what it has to spot itself.
 * Awake hooks the core's events; a game start then hooks the player's character and its rivals,
 * whose callbacks end in Play or PlayAt. Update starts the music, readies the clips, moves the
 * listener and catches the moment a wave begins. Both paths share the followed character and the
 * rival list.
 */
#include "scenes/game_audio.h"

#include <algorithm>
#include <utility>

#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/while_alive.h"
#include "platform/scene/scene.h"
#include "toolkit/audio/sfx_instance.h"

namespace tilerush {
namespace {

constexpr double kStreakGap = 0.6;  ///< seconds between tiles that still make a streak

}  // namespace

toolkit::SFX AsSFX(const GameSound& sound, const engine::AudioMixerGroupPtr& group) {
  toolkit::SFX sfx;
  sfx.clip = sound.clip;
  sfx.group = group;
  sfx.volume = sound.volume;
  return sfx;
}

void GameAudio::Awake() {
  CoreController* controller = core.Get();
  if (controller == nullptr) return;
  controller->onGameStarted.Add(engine::WhileAlive(this, [](GameAudio& audio) {
    CoreController* c = audio.core.Get();
    Player* player = c != nullptr ? c->CurrentPlayer() : nullptr;
    // The player is followed first because HearRivals leaves out whoever is followed; the other
    // way round, the player's own character could be listed as a rival too.
    if (player != nullptr && player->character) audio.Follow(*player->character);
    audio.HearRivals();
  }));
  controller->onWarmup.Add(engine::WhileAlive(this, [](GameAudio& a) { a.jinglePlayed_ = false; }));
  // Once per win, however long the screen stays up.
  controller->onGameWon.Add(engine::WhileAlive(this, [](GameAudio& a) {
    if (a.jinglePlayed_) return;
    a.jinglePlayed_ = true;
    a.Play(a.sounds.victory);
  }));
  controller->onGameOver.Add(engine::WhileAlive(this, [](GameAudio& a) { a.Play(a.sounds.defeat); }));
  SetProcess(engine::Process::Update, true);
}

void GameAudio::Follow(Character& chara) {
  // A restart with the same character must not add its listeners again, or one tile would sound
  // twice and count two steps in the streak.
  if (followed_.Get() == &chara) return;
  followed_ = &chara;
  const engine::Ref<Character> who(&chara);
  // Listeners stay with the character: it is destroyed with its level, and a
  // listener of a character that is not followed any more stays silent.
  const auto whileFollowed = [this, who](auto hear) {
    return engine::WhileAlive(this, [who, hear](GameAudio& a, auto&&... args) {
      if (a.followed_.Get() == who.Get()) hear(a, std::forward<decltype(args)>(args)...);
    });
  };
  chara.onTileClaimed.Add(whileFollowed([](GameAudio& a, Tile&) {
    const double now = a.Time().GameTime();
    // Tiles at 10.0, 10.5, 10.9 and 12.0 seconds give streaks 0, 1, 2 and 0, as the last gap is
    // past the limit. The initial time of -1 lies far enough back for the first tile to start at
    // 0.
    a.streak_ = now - a.lastTileTime_ < kStreakGap ? a.streak_ + 1 : 0;
    a.lastTileTime_ = now;
    // Tiles the wave sweeps up come many at once: one chime per frame for them.
    const SpecialAttack* attack = a.followed_ ? a.followed_->specialAttack.Get() : nullptr;
    if (attack != nullptr && attack->isAttacking()) {
      // The streak has already grown for the silent tiles too: if five are swept in one frame, the
      // next frame's chime sits five steps above this one.
      if (a.Time().FrameCount() != a.lastSweepFrame_) a.Play(a.sounds.bridgeTile, a.streak_);
      a.lastSweepFrame_ = a.Time().FrameCount();
      return;
    }
    a.Play(a.sounds.tileTaken, a.streak_);
  }));
  chara.onHaveEnough.Add(whileFollowed([](GameAudio& a, bool enough) {
    if (enough) a.Play(a.sounds.doorOpen);
  }));
  chara.onStunRival.Add(whileFollowed([](GameAudio& a, Character&) { a.Play(a.sounds.stun); }));
}

void GameAudio::HearRivals() {
  CoreController* c = core.Get();
  if (c == nullptr) return;
  // The list outlives a level, so entries whose character is gone are dropped; those still alive
  // stay, which keeps them from being hooked twice below.
  std::erase_if(rivals_, [](const Rival& r) { return !r.chara; });
  for (const engine::Ref<Character>& ref : c->Characters()) {
    Character* chara = ref.Get();
    if (chara == nullptr || chara == followed_.Get()) continue;
    if (std::any_of(rivals_.begin(), rivals_.end(),
                    [chara](const Rival& r) { return r.chara.Get() == chara; }))
      continue;
    rivals_.push_back({engine::Ref<Character>(chara), false});
    const engine::Ref<Character> who(chara);
    chara->onTileClaimed.Add(engine::WhileAlive(this, [who](GameAudio& a, Tile&) {
      const Character* rival = who.Get();
      if (rival == nullptr) return;
      const double now = a.Time().GameTime();
      // One clock serves all rivals. With a gap of 0.2, tiles at 5.0, 5.1 and 5.25 seconds sound,
      // stay silent and sound, as a dropped tile does not move the clock. A negative time means
      // none has sounded yet.
      if (a.lastRivalTileTime_ >= 0.0 && now - a.lastRivalTileTime_ < a.sounds.rivalTileGap) return;
      a.lastRivalTileTime_ = now;
      a.PlayAt(a.sounds.tileTaken, *rival);
    }));
  }
}

void GameAudio::StartMusic() {
  // Called on every update, so a missing clip or group is tried again next frame, and music_ keeps
  // a second source from being made.
  if (music_ || !sounds.music.clip || !musicGroup) return;
  engine::GameObject& object = Scene().CreateGameObject("Music", &GetTransform());
  auto& source = object.AddComponent<engine::AudioSource>();
  source.clip = sounds.music.clip;
  source.outputAudioMixerGroup = musicGroup;
  source.loop = true;
  source.playOnAwake = false;
  source.volume = sounds.music.volume;
  source.Play();
  music_ = &source;
}

void GameAudio::PrepareSounds() {
  if (!preparer_) {
    // The first frame shows first; a scene nobody hears (headless) makes nothing.
    if (Time().FrameCount() < 2 || Scene().GetSystem<engine::AudioSystem>() == nullptr) return;
    std::vector<engine::AudioClipPtr> clips;
    // The first tap's click first, the music (the longest) last.
    for (const GameSound* sound :
         {&sounds.click, &sounds.tileTaken, &sounds.bridgeTile, &sounds.doorOpen, &sounds.stun, &sounds.wave,
          &sounds.coinCollect, &sounds.coinLand, &sounds.victory, &sounds.defeat, &sounds.music})
      clips.push_back(sound->clip);
    preparer_ = std::make_shared<engine::ClipPreparer>(std::move(clips));
    preparer_->Start();
  }
  preparer_->Step();
}

void GameAudio::Update() {
  StartMusic();
  PrepareSounds();
  Character* chara = followed_.Get();
  if (engine::Transform* ear = listener.Get(); ear != nullptr && chara != nullptr)
    ear->SetPosition(chara->GetTransform().Position());
  const SpecialAttack* attack = chara != nullptr ? chara->specialAttack.Get() : nullptr;
  // The celebration's waves after the win are not the player's attack.
  const bool attacking = attack != nullptr && attack->isAttacking() && !chara->isWin();
  if (attacking && !wasAttacking_) Play(sounds.wave);
  // Remembering the last frame's state makes the wave sound at its start alone: an attack seen on
  // frames 10 to 40 plays once, on frame 10.
  wasAttacking_ = attacking;
  for (Rival& rival : rivals_) {
    const Character* r = rival.chara.Get();
    const SpecialAttack* a = r != nullptr ? r->specialAttack.Get() : nullptr;
    const bool on = a != nullptr && a->isAttacking() && !r->isWin();
    if (on && !rival.wasAttacking) PlayAt(sounds.wave, *r);
    rival.wasAttacking = on;
  }
}

void GameAudio::PlayAt(const GameSound& sound, const Character& chara) {
  if (!sound.clip) return;
  // A copy is turned down, so the shared record keeps its volume: 0.8 with a rival volume of 0.5
  // plays at 0.4.
  GameSound quieter = sound;
  quieter.volume *= sounds.rivalVolume;
  toolkit::SFXInstance* instance = AsSFX(quieter, group).Play(Scene(), nullptr);
  if (instance == nullptr) return;
  instance->GetTransform().SetPosition(chara.GetTransform().Position());
  if (engine::AudioSource* source = instance->audioSource.Get()) {
    source->spatialBlend = 1.0f;
    source->minDistance = sounds.rivalDistance;
  }
}

void GameAudio::Play(const GameSound& sound, int streak) {
  if (!sound.clip) return;
  toolkit::SFXInstance* instance = AsSFX(sound, group).Play(GetTransform());
  if (instance == nullptr || !instance->audioSource) return;
  // Streaks 0 to 7 climb the scale and 8 wraps to step 0, which keeps the index within eight steps
  // however long the streak.
  if (sound.risingPitch) instance->RisingPitchShiftingScale(toolkit::SFXInstance::majorScale, streak % 8);
}

}  // namespace tilerush
