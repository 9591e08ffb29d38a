#include "characters/special_attack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/wave_fx.h"
#include "platform/physics/physics.h"
#include "platform/render/render_registry.h"
#include "platform/time/time.h"
#include "toolkit/audio/fx.h"

namespace tilerush {

// Replaces the editor-set values of these three fields with those of CharaDef.
void SpecialAttack::Start() {
  const CharaDef& def = CoreDef().charaDef;
  minRadius = def.minRadius;
  maxRadius = def.maxRadius;
  growSpeed = def.growSpeed;
}

// The zero test also avoids 0 / 0 when pointsMax is 0, since the charge is then clamped to 0.
float SpecialAttack::ReadyRatio() const {
  return currentPoints_ == 0.0f ? 0.0f : currentPoints_ / CoreDef().charaDef.pointsMax;
}

float SpecialAttack::ReadyRatioAttack() const {
  return currentPointsAttack_ == 0.0f ? 0.0f : currentPointsAttack_ / CoreDef().charaDef.pointsMax;
}

void SpecialAttack::SetActive(bool active) {
  IsActive = active;
  SetProcess(engine::Process::FixedUpdate, active);
}

void SpecialAttack::ShowContainer(bool show) {
  if (engine::Transform* c = waveContainer.Get()) c->GetGameObject().SetActive(show);
}

void SpecialAttack::ActiveSpecialAttack(bool active, Character& chara) {
  character_ = &chara;
  SetActive(active);
  currentPoints_ = 0.0f;
  currentPointsAttack_ = 0.0f;
  ShowContainer(active);
  if (!active) {
    // A wave left pending here would never end (the physics step only runs while
    // switched on) and would refuse every later launch, a winner's celebration too.
    isAttacking_ = false;
    return;
  }

  engine::Transform* container = waveContainer.Get();
  const engine::Transform* previous = aimCircle_.Get();
  // The old circle's size is read before the circle is destroyed and given to the new one, so
  // switching on again does not make it jump; without an old circle it grows from 0.
  const float a = previous != nullptr ? previous->LocalScale().x : 0.0f;
  if (container != nullptr)
    for (int i = container->ChildCount() - 1; i >= 0; --i)
      Scene().Destroy(container->GetChild(i)->GetGameObject());
  aimCircle_.Reset();
  if (const engine::GameObject* templ = waveFx.Get(); templ != nullptr && container != nullptr) {
    engine::GameObject& circle = Scene().Instantiate(*templ, container);
    aimCircle_ = &circle.GetTransform();
    if (WaveFX* fx = circle.GetComponentInChildren<WaveFX>(true))
      fx->ChangeColor(chara.colorChara().SecondColor);
    circle.GetTransform().SetLocalScale(engine::Vector3(a, a, a));
  }
}

void SpecialAttack::ChargeTo(float ratio) {
  const float points = engine::Mathf::Clamp(ratio, 0.0f, 1.0f) * CoreDef().charaDef.pointsMax;
  currentPoints_ = std::max(currentPoints_, points);
}

void SpecialAttack::CollectTile() {
  if (!IsActive) return;
  const CharaDef& def = CoreDef().charaDef;
  currentPoints_ = engine::Mathf::Clamp(currentPoints_ + def.pointsPerTile, 0.0f, def.pointsMax);
}

// Each guard is skipped when its setting is 0. With a cooldown of 0.5 and a wave ended at 10.0, a
// launch is refused before 10.5 and allowed from then on. waveEndedAt_ starts far in the past, so
// the first launch does not have to wait.
bool SpecialAttack::LaunchGuarded() const {
  const CharaDef& def = CoreDef().charaDef;
  if (def.minChargeToLaunch > 0.0f && ReadyRatio() < def.minChargeToLaunch) return true;
  return def.launchCooldown > 0.0f && Time().GameTime() - waveEndedAt_ < def.launchCooldown;
}

bool SpecialAttack::MakeSpecialAttack(bool force) {
  if ((!force && !IsActive) || isAttacking_) return false;
  // A refused tap keeps its charge.
  if (!force && LaunchGuarded()) return false;
  force_ = force;
  const CharaDef& def = CoreDef().charaDef;
  if (force) {
    SetActive(true);
    currentPoints_ = def.pointsMax;
    maxRadius = def.maxRadiusForceAttack;
  } else {
    maxRadius = def.maxRadius;
  }
  const float r = ReadyRatio();
  const float launchRadius = RadiusFor(r);
  currentMaxAttackRatio_ = r;
  isAttacking_ = true;
  ++launches_;
  currentPointsAttack_ = 0.0f;
  maxPointAttack_ = currentPoints_;
  PlayAttackFx(launchRadius);
  alreadyHit_.Clear();
  alreadyHitChara_.Clear();
  pendingZone_ = nullptr;  // listed at the first step
  ShowContainer(false);
  currentPoints_ = 0.0f;
  return true;
}

void SpecialAttack::PlayAttackFx(float launchRadius) {
  const toolkit::FX* templ = makeAttackFx.Get();
  if (templ == nullptr) return;
  toolkit::FX* fx = templ->PlayInstance(&GetTransform(), &GetTransform());
  // A reach of 2.5 out of 4 plays the particles at 0.625 of their authored size.
  currentAttackFxRatio_ = maxRadius != 0.0f ? launchRadius / maxRadius : 0.0f;
  if (fx == nullptr) return;
  // The effect is authored for the largest wave. Sizes are taken from the template,
  // not from the instance, so a pooled instance that was scaled before is not
  // scaled again.
  const size_t count = std::min(fx->particlesArray.size(), templ->particlesArray.size());
  for (size_t i = 0; i < count; ++i) {
    engine::ParticleSystem* p = fx->particlesArray[i].Get();
    const engine::ParticleSystem* source = templ->particlesArray[i].Get();
    if (p != nullptr && source != nullptr) p->startSize = source->startSize * currentAttackFxRatio_;
  }
}

void SpecialAttack::FixedUpdate() {
  if (!IsActive) return;
  const float dt = Time().DeltaTime();
  if (isAttacking_) {
    ExpandWave(dt);
    return;
  }
  // Without an aim circle, as when the template or container is not set, no charge comes with
  // time; CollectTile still adds its points.
  if (aimCircle_) {
    const CharaDef& def = CoreDef().charaDef;
    currentPoints_ = engine::Mathf::Clamp(currentPoints_ + def.pointsPerSec * dt, 0.0f, def.pointsMax);
    UpdateRatio(ReadyRatio());
  }
}

// The end is tested after the claims, so the full launch reach is applied once before the wave
// stops. Charge 50 of 100 at 200 points per second and steps of 0.02 adds 4 a step: 48 after
// twelve steps, then clamped to 50 at the thirteenth, which ends the wave. An empty charge gives
// one step at minRadius.
void SpecialAttack::ExpandWave(float dt) {
  const CharaDef& def = CoreDef().charaDef;
  currentPointsAttack_ =
      engine::Mathf::Clamp(currentPointsAttack_ + def.pointsPerSecAttack * dt, 0.0f, maxPointAttack_);
  const float radius = RadiusFor(ReadyRatioAttack());
  // The wave travels with the character: its centre is taken anew at every step.
  const engine::Vector3 centre = GetTransform().Position();
  ClaimTiles(centre, radius);
  StunCharacters(centre, radius);
  if (ReadyRatioAttack() >= currentMaxAttackRatio_) EndWave();
}

void SpecialAttack::BuildPending(const Zone& zone) {
  pending_.clear();
  pendingX_.clear();
  pendingZ_.clear();
  pendingReach_.clear();
  pendingZone_ = &zone;
  for (const engine::Ref<Tile>& ref : zone.listAllTiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr || !(tile->useInGameplay || force_) || alreadyHit_.Contains(tile->Id())) continue;
    const engine::Collider* collider = tile->MainCollider();
    if (collider == nullptr || !collider->IsInWorld() ||
        !TileMask.Contains(collider->GetGameObject().Layer()))
      continue;
    const engine::PlacedShape shape = collider->WorldShape();
    pending_.push_back({tile, shape, engine::FlatReach(shape)});
    pendingX_.push_back(shape.center.x);
    pendingZ_.push_back(shape.center.z);
    pendingReach_.push_back(pending_.back().reach);
  }
}

namespace {
/// Keeps a tile the exact test would take at its edge (see ClaimTiles).
constexpr float kClaimMargin = 1e-3f;
}  // namespace

size_t SpecialAttack::NextPendingNear(size_t from, const engine::Vector3& centre, float radius) const {
  const size_t count = pendingX_.size();
  const float* xs = pendingX_.data();
  const float* zs = pendingZ_.data();
  const float* reaches = pendingReach_.data();
  const float cx = centre.x, cz = centre.z;
  // Near: not farther than the limit (a comparison that fails, as with a NaN, counts
  // as near, and the exact test decides).
  const auto near = [&](size_t k) {
    const float dx = cx - xs[k];
    const float dz = cz - zs[k];
    const float limit = reaches[k] + radius + kClaimMargin;
    return !(dx * dx + dz * dz > limit * limit);
  };
  // Most tiles are far in most steps: eight at a time without a branch each (the
  // compiler does them side by side), then the block that holds a near one tile by tile.
  constexpr size_t kBlock = 8;
  size_t i = from;
  using Floats = float __attribute__((vector_size(16)));
  using Ints = int32_t __attribute__((vector_size(16)));
  const auto load = [](const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  // The same operations as `near`, four tiles at a time: the same answers.
  const auto far = [&](size_t k) {
    const Floats dx = cx - load(xs + k);
    const Floats dz = cz - load(zs + k);
    const Floats limit = load(reaches + k) + radius + kClaimMargin;
    return static_cast<Ints>(dx * dx + dz * dz > limit * limit);
  };
  for (; i + kBlock <= count; i += kBlock) {
    const Ints both = far(i) & far(i + 4);
    if ((both[0] & both[1] & both[2] & both[3]) == 0) break;
  }
  for (; i < count; ++i)
    if (near(i)) return i;
  return count;
}

void SpecialAttack::ClaimTiles(const engine::Vector3& centre, float radius) {
  Character* owner = character_.Get();
  const Zone* zone = owner != nullptr ? owner->curZone.Get() : nullptr;
  if (zone == nullptr) return;
  // The owner may walk into another zone during the wave: its tiles are listed then.
  if (zone != pendingZone_) BuildPending(*zone);
  // A tile whose centre lies, on the plane alone, beyond its reach plus the radius
  // cannot be reached (NextPendingNear passes over those); the margin keeps a tile the
  // exact test would take at its edge. A reached tile leaves the list, the last one
  // taking its place, tested next.
  // Where the race is drawn, a claimed tile flips when the ring reaches its centre (the
  // claim is at once, at the tile's edge): the tiles turn in a ripple, nearest first.
  const CharaDef& def = CoreDef().charaDef;
  const float ringSpeed =
      def.pointsMax > 0.0f ? (maxRadius - minRadius) * def.pointsPerSecAttack / def.pointsMax : 0.0f;
  const bool ripple = ringSpeed > 0.0f && engine::RenderRegistry::DrawnScene(Scene());
  const float endRadius = RadiusFor(currentMaxAttackRatio_);
  for (size_t i = NextPendingNear(0, centre, radius); i < pending_.size();) {
    if (!engine::OverlapsSphere(pending_[i].shape, centre, radius)) {
      i = NextPendingNear(i + 1, centre, radius);
      continue;
    }
    Tile* tile = pending_[i].tile;
    const float dx = centre.x - pending_[i].shape.center.x, dz = centre.z - pending_[i].shape.center.z;
    const float showDelay =
        ripple ? std::max(0.0f, std::min(std::sqrt(dx * dx + dz * dz), endRadius) - radius) / ringSpeed
               : 0.0f;
    pending_[i] = pending_.back();
    pending_.pop_back();
    pendingX_[i] = pendingX_.back();
    pendingX_.pop_back();
    pendingZ_[i] = pendingZ_.back();
    pendingZ_.pop_back();
    pendingReach_[i] = pendingReach_.back();
    pendingReach_.pop_back();
    owner->IsWinningTile(*tile, true, showDelay);
    alreadyHit_.Insert(tile->Id());
    i = NextPendingNear(i, centre, radius);
  }
}

// A character with several colliders in reach is handled once, as the set already holds its id at
// the next one.
void SpecialAttack::StunCharacters(const engine::Vector3& centre, float radius) {
  Character* owner = character_.Get();
  const int count =
      engine::Physics::OverlapSphereNonAlloc(Scene(), centre, radius, std::span(resultsChara), CharaMask);
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = resultsChara[static_cast<size_t>(i)];
    Character* c = collider != nullptr ? engine::OwnerOf<Character>(*collider) : nullptr;
    // A character stunned right now is not remembered: a later step may stun it again.
    if (c == nullptr || c == owner || c->isStun() || alreadyHitChara_.Contains(c->Id())) continue;
    if (owner != nullptr) c->StunCharacter(*owner);
    alreadyHitChara_.Insert(c->Id());
  }
}

// Charge collected from tiles while the wave ran is dropped here. After a forced wave the
// container stays hidden.
void SpecialAttack::EndWave() {
  isAttacking_ = false;
  waveEndedAt_ = Time().GameTime();
  if (!force_) ShowContainer(true);
  currentPoints_ = 0.0f;
  currentPointsAttack_ = 0.0f;
}

void SpecialAttack::UpdateRatio(float ratio) {
  engine::Transform* circle = aimCircle_.Get();
  if (circle == nullptr) return;
  const float target = RadiusFor(ratio);
  const float s = circle->LocalScale().x;
  // At growSpeed 1 and a step of 0.02, a circle of 1 with a target of 2.5 goes to 1.02; with a
  // target below 1 it takes that size at once.
  const float next =
      s < target ? engine::Mathf::MoveTowards(s, target, growSpeed * Time().DeltaTime()) : target;
  circle->SetLocalScale(engine::Vector3(next, next, next));
}

}  // namespace tilerush
