#include "platform/effects/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace engine {

void ParticleSystem::Play() {
  if (!IsActiveAndEnabled()) return;  // an inactive effect shows nothing, as in a window
  sim_.particles.clear();
  sim_.playing = true;
  sim_.emitting = true;
  sim_.elapsed = 0.0f;
  sim_.emitDebt = 0.0f;
  sim_.rng = randomSeed != 0 ? randomSeed : 1u;
  if (RenderRegistry::DrawnScene(Scene()))
    Emit(burstCount);
  else if (!looping)
    sim_.playing = sim_.emitting = false;  // nothing draws it: over at once
  RefreshProcess();
}

void ParticleSystem::FollowPicture(bool drawn) {
  if (!drawn) {
    sim_.particles.clear();
    if (!looping) sim_.playing = sim_.emitting = false;
  }
  RefreshProcess();
}

void ParticleSystem::Stop() {
  sim_.playing = false;
  sim_.emitting = false;
  RefreshProcess();
}

void ParticleSystem::Clear() {
  sim_.particles.clear();
  RefreshProcess();
}

int ParticleSystem::PeakParticles() const {
  // The burst, plus what the rate emits over one lifetime (or the whole emission,
  // when shorter), plus one for the fraction carried between steps.
  const float emitting = looping ? startLifetime : std::min(duration, startLifetime);
  const float fromRate = std::max(rateOverTime, 0.0f) * std::max(emitting, 0.0f);
  const float peak = static_cast<float>(std::max(burstCount, 0)) + std::ceil(fromRate) + 1.0f;
  return static_cast<int>(std::min(peak, static_cast<float>(std::max(maxParticles, 0))));
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), ParticleSettings(other), PictureWork(other) {
  sim_.particles.reserve(static_cast<size_t>(PeakParticles()));
}

void ParticleSystem::Awake() {
  sim_.particles.reserve(static_cast<size_t>(PeakParticles()));
}

void ParticleSystem::OnEnable() {
  RenderRegistry& registry = RenderRegistry::Of(Scene());
  registry.Add(*this);
  registry.Join(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  RenderRegistry& registry = RenderRegistry::Of(Scene());
  registry.Remove(*this);
  registry.Leave(*this);
  // Back in a pool or hidden: nothing of the old play may show when it comes back.
  sim_.particles.clear();
  sim_.playing = false;
  sim_.emitting = false;
  SetProcess(Process::Update, false);
}

void ParticleSystem::Update() {
  Simulate(Time().DeltaTime());
  RefreshProcess();
}

void ParticleSystem::RefreshProcess() {
  SetProcess(Process::Update, IsAlive() && RenderRegistry::DrawnScene(Scene()));
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  if (gravity != 0.0f || drag > 0.0f) {
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : sim_.particles) {
      p.velocity.y -= gravity * dt;
      p.velocity = p.velocity * keep;
    }
  }
  for (Particle& p : sim_.particles) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(sim_.particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (sim_.emitting) {
    const float before = sim_.elapsed;
    sim_.elapsed += dt;
    // Emission only covers the part of the step inside the system's duration.
    const float window = looping ? dt : std::max(0.0f, std::min(sim_.elapsed, duration) - before);
    sim_.emitDebt += std::max(rateOverTime, 0.0f) * window;
    const int owed = static_cast<int>(sim_.emitDebt);
    sim_.emitDebt -= static_cast<float>(owed);
    Emit(owed);
    if (!looping && sim_.elapsed >= duration) sim_.emitting = false;
  }
  if (sim_.playing && !sim_.emitting && sim_.particles.empty()) sim_.playing = false;
}

float ParticleSystem::NextRandom() {
  uint32_t& s = sim_.rng;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s) / 4294967296.0f;
}

Vector3 ParticleSystem::RandomDirection() {
  if (coneAngle < 180.0f) {
    // Uniform on the cap of the sphere around up: height uniform in [cos(cone), 1].
    const float low = std::cos(std::max(coneAngle, 0.0f) * Mathf::Deg2Rad);
    const float y = low + (1.0f - low) * NextRandom();
    const float angle = 2.0f * Mathf::PI * NextRandom();
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(angle), y, r * std::sin(angle)};
  }
  // Uniform on the sphere: height uniform in [-1, 1], angle uniform around it.
  const float z = 2.0f * NextRandom() - 1.0f;
  const float angle = 2.0f * Mathf::PI * NextRandom();
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

void ParticleSystem::Emit(int count) {
  const int room = std::max(0, maxParticles - static_cast<int>(sim_.particles.size()));
  count = std::min(std::max(count, 0), room);
  if (count == 0) return;
  const Vector3 origin = GetTransform().Position();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = RandomDirection() * startSpeed;
    if (speedSpread > 0.0f) p.velocity = p.velocity * (1.0f - speedSpread * NextRandom());
    p.color = startColor;
    p.size = sizeSpread > 0.0f ? startSize * (1.0f - sizeSpread * NextRandom()) : startSize;
    p.lifetime = startLifetime;
    sim_.particles.push_back(p);
  }
}

}  // namespace engine
