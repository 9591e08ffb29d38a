/*
 * Plays short particle effects when tiles are claimed and bridges are filled. Awake builds two
 * fixed pools of emitters and listens to the race's events; Follow then hooks the characters and
 * doors, whose events lead to Pop and Burst. A pop with a delay goes through the waiting list,
 * which Update empties as the times come, while the rest goes straight to PlayFree. The drawn_
 * flag, kept by FollowPicture, gates all of this.
 */
#include "core/capture_pops.h"

#include <algorithm>
#include <string>

#include "arena/door.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/core/while_alive.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace tilerush {

// Makes `count` emitters as children of this object; a count of zero or less gives an empty pool,
// from which PlayFree plays nothing.
std::vector<engine::Ref<engine::ParticleSystem>> CapturePops::MakePool(const char* name,
                                                                       const engine::ParticleSettings& s,
                                                                       int count) {
  std::vector<engine::Ref<engine::ParticleSystem>> pool;
  pool.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = Scene().CreateGameObject(name, &GetTransform());
    // Set up before it awakes, so that it makes room for exactly one play.
    object.SetActive(false);
    auto& emitter = object.AddComponent<engine::ParticleSystem>();
    // Copies the whole settings part at once, so the overrides below must follow it or they would
    // be lost.
    static_cast<engine::ParticleSettings&>(emitter) = s;
    emitter.looping = false;
    emitter.playOnAwake = false;
    emitter.rateOverTime = 0.0f;
    emitter.maxParticles = std::max(s.burstCount, 0);
    // A different seed for each emitter keeps neighbouring pops from scattering their particles
    // alike.
    emitter.randomSeed = s.randomSeed + static_cast<uint32_t>(i) * 7919u;
    object.SetActive(true);
    pool.emplace_back(&emitter);
  }
  return pool;
}

void CapturePops::Awake() {
  run_.pops = MakePool("CapturePop", pop, popCount);
  run_.bursts = MakePool("DoorBurst", burst, burstCount);
  run_.waiting.reserve(kMaxWaiting);
  CoreController* c = core.Get();
  if (c == nullptr) return;
  const auto follow = engine::WhileAlive(this, [](CapturePops& p) { p.Follow(); });
  c->onGameStarted.Add(follow);
  c->onSectionChanged.Add(follow);
  c->onRevive.Add(follow);
  // A new level: nothing of the last one pops any more.
  c->onWarmup.Add(engine::WhileAlive(this, [](CapturePops& p) { p.run_.waiting.clear(); }));
}

void CapturePops::OnEnable() {
  engine::RenderRegistry& registry = engine::RenderRegistry::Of(Scene());
  registry.Join(*this);
  // Takes over the picture's present state at once, as it may have changed while this was
  // disabled.
  FollowPicture(registry.Drawn());
}

void CapturePops::OnDisable() {
  if (engine::RenderRegistry* registry = engine::RenderRegistry::Find(Scene())) registry->Leave(*this);
  run_.waiting.clear();
  SetProcess(engine::Process::Update, false);
}

// Pops still waiting when the drawing stops are dropped, so that they do not all go off late when
// it starts again.
void CapturePops::FollowPicture(bool drawn) {
  drawn_ = drawn;
  if (!drawn) run_.waiting.clear();
  SetProcess(engine::Process::Update, drawn && !run_.waiting.empty());
}

// Runs several times per race, so the lists of characters and doors already hooked prevent a
// second subscription, which would make one capture pop twice.
void CapturePops::Follow() {
  const CoreController* c = core.Get();
  if (c == nullptr) return;
  // References to destroyed objects go first, so the lists do not grow from level to level.
  std::erase_if(run_.characters, [](const engine::Ref<Character>& r) { return !r; });
  std::erase_if(run_.doors, [](const engine::Ref<Door>& r) { return !r; });
  for (const engine::Ref<Character>& ref : c->Characters()) {
    Character* chara = ref.Get();
    if (chara == nullptr ||
        std::find(run_.characters.begin(), run_.characters.end(), ref) != run_.characters.end())
      continue;
    run_.characters.push_back(ref);
    chara->onTileClaimed.Add(engine::WhileAlive(this, [](CapturePops& p, Tile& t) { p.OnCapture(t); }));
  }
  const Section* section = c->CurrentSection();
  if (section == nullptr) return;
  for (const engine::Ref<Zone>& zone : section->zonesTile) {
    if (!zone) continue;
    for (const engine::Ref<Door>& ref : zone->doors) {
      Door* door = ref.Get();
      if (door == nullptr || std::find(run_.doors.begin(), run_.doors.end(), ref) != run_.doors.end())
        continue;
      run_.doors.push_back(ref);
      door->onBridgeFilled.Add(
          engine::WhileAlive(this, [](CapturePops& p, Door& d) { p.OnBridgeFilled(d); }));
    }
  }
}

// Moves each channel part of the way to white: with `lighten` at 0.3, a channel of 0.5 becomes
// 0.65. Alpha is set to 1 whatever the owner's colour holds.
engine::Color CapturePops::Lightened(const engine::Color& c) const {
  engine::Color out = engine::Color::Lerp(c, engine::Color::White(), lighten);
  out.a = 1.0f;
  return out;
}

void CapturePops::OnCapture(Tile& tile) {
  if (!drawn_) return;
  const Character* owner = tile.curChara();
  if (owner == nullptr) return;
  // A tile the wave took pops when its flip shows.
  const engine::Animator* anim = tile.animator.Get();
  const double now = Time().GameTime();
  // The trigger time can lie ahead of now: a flip due at 12.4 claimed at 12.1 waits 0.3 seconds. A
  // time already past gives 0, and the pop plays at once.
  const float delay =
      anim != nullptr ? static_cast<float>(std::max(0.0, anim->LastTriggerTime() - now)) : 0.0f;
  Pop(tile.GetTransform().Position() + engine::Vector3{0.0f, popHeight, 0.0f},
      Lightened(owner->colorChara().SecondColor), delay);
}

void CapturePops::OnBridgeFilled(Door& door) {
  if (!drawn_) return;
  Character* owner = door.character();
  if (owner == nullptr) return;
  Burst(door.GetTransform().Position() + engine::Vector3{0.0f, burstHeight, 0.0f},
        Lightened(owner->colorChara().SecondColor));
  // The filled bridge hops once more, from the door outwards (the owner's own tiles
  // only flip: nothing changes hands).
  float delay = 0.0f;
  for (const engine::Ref<Tile>& ref : door.listTileAnim) {
    if (Tile* t = ref.Get(); t != nullptr && t->idChara() == owner->idChara())
      t->CharaSetTile(owner, true, delay);
    // The delay grows for skipped tiles too, so the hop keeps its pace along the bridge: with a
    // step of 0.05, the third tile hops at 0.1 even if the second is not the owner's.
    delay += bridgeHopStep;
  }
}

// Looks round the pool once, starting at `next`, and takes the first idle emitter. In a pool of 4
// with `next` at 2 and emitter 2 busy, emitter 3 plays and `next` becomes 0. With an empty pool
// the loop body never runs, so there is no modulo by zero.
bool CapturePops::PlayFree(std::vector<engine::Ref<engine::ParticleSystem>>& pool, size_t& next,
                           const engine::Vector3& at, const engine::Color& colour) {
  for (size_t tried = 0; tried < pool.size(); ++tried) {
    engine::ParticleSystem* emitter = pool[next].Get();
    next = (next + 1) % pool.size();
    if (emitter == nullptr || emitter->IsAlive()) continue;
    emitter->startColor = colour;
    emitter->GetTransform().SetPosition(at);
    emitter->Play();
    return true;
  }
  return false;
}

bool CapturePops::Pop(const engine::Vector3& at, const engine::Color& colour, float delay) {
  if (!drawn_) return false;
  if (delay > 0.0f) {
    // The limit is the room reserved in Awake, so the push below does not have to reallocate.
    if (run_.waiting.size() >= kMaxWaiting) return false;
    // No emitter is set aside here. True means the pop is queued; it can still be skipped if none
    // is free when its time comes.
    run_.waiting.push_back({Time().GameTime() + delay, at, colour});
    SetProcess(engine::Process::Update, true);
    return true;
  }
  return PlayFree(run_.pops, run_.nextPop, at, colour);
}

bool CapturePops::Burst(const engine::Vector3& at, const engine::Color& colour) {
  return drawn_ && PlayFree(run_.bursts, run_.nextBurst, at, colour);
}

int CapturePops::FreePops() const {
  return static_cast<int>(std::count_if(run_.pops.begin(), run_.pops.end(), [](const auto& ref) {
    const engine::ParticleSystem* p = ref.Get();
    return p != nullptr && !p->IsAlive();
  }));
}

void CapturePops::Update() {
  const double now = Time().GameTime();
  for (size_t i = 0; i < run_.waiting.size();) {
    // A copy, because the slot is overwritten before the values are used.
    const Waiting w = run_.waiting[i];
    if (w.at > now) {
      ++i;
      continue;
    }
    // Removes by moving the last entry into the gap, which is cheap but does not keep the order.
    // `i` stays where it is, so the entry moved in is tested next.
    run_.waiting[i] = run_.waiting.back();
    run_.waiting.pop_back();
    PlayFree(run_.pops, run_.nextPop, w.where, w.colour);
  }
  if (run_.waiting.empty()) SetProcess(engine::Process::Update, false);
}

}  // namespace tilerush
