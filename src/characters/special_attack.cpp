#include "characters/special_attack.h"

#include <algorithm>
#include <cmath>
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

void SpecialAttack::Start() {
  const CharaDef& def = CoreDef().charaDef;
  minRadius = def.minRadius;
  maxRadius = def.maxRadius;
  growSpeed = def.growSpeed;
}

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
  if (aimCircle_) {
    const CharaDef& def = CoreDef().charaDef;
    currentPoints_ = engine::Mathf::Clamp(currentPoints_ + def.pointsPerSec * dt, 0.0f, def.pointsMax);
    UpdateRatio(ReadyRatio());
  }
}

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
  }
}

void SpecialAttack::ClaimTiles(const engine::Vector3& centre, float radius) {
  Character* owner = character_.Get();
  const Zone* zone = owner != nullptr ? owner->curZone.Get() : nullptr;
  if (zone == nullptr) return;
  // The owner may walk into another zone during the wave: its tiles are listed then.
  if (zone != pendingZone_) BuildPending(*zone);
  // A tile whose centre lies, on the plane alone, beyond its reach plus the radius
  // cannot be reached; the margin keeps a tile the exact test would take at its edge.
  constexpr float kMargin = 1e-3f;
  // Where the race is drawn, a claimed tile flips when the ring reaches its centre (the
  // claim is at once, at the tile's edge): the tiles turn in a ripple, nearest first.
  const CharaDef& def = CoreDef().charaDef;
  const float ringSpeed =
      def.pointsMax > 0.0f ? (maxRadius - minRadius) * def.pointsPerSecAttack / def.pointsMax : 0.0f;
  const bool ripple = ringSpeed > 0.0f && engine::RenderRegistry::DrawnScene(Scene());
  const float endRadius = RadiusFor(currentMaxAttackRatio_);
  for (size_t i = 0; i < pending_.size();) {
    const WaveTile& w = pending_[i];
    const float dx = centre.x - w.shape.center.x;
    const float dz = centre.z - w.shape.center.z;
    const float limit = w.reach + radius + kMargin;
    if (dx * dx + dz * dz > limit * limit || !engine::OverlapsSphere(w.shape, centre, radius)) {
      ++i;
      continue;
    }
    Tile* tile = pending_[i].tile;
    pending_[i] = pending_.back();
    pending_.pop_back();
    const float showDelay =
        ripple ? std::max(0.0f, std::min(std::sqrt(dx * dx + dz * dz), endRadius) - radius) / ringSpeed
               : 0.0f;
    owner->IsWinningTile(*tile, true, showDelay);
    alreadyHit_.Insert(tile->Id());
  }
}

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
  const float next =
      s < target ? engine::Mathf::MoveTowards(s, target, growSpeed * Time().DeltaTime()) : target;
  circle->SetLocalScale(engine::Vector3(next, next, next));
}

}  // namespace tilerush
