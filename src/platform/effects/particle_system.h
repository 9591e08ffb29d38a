#pragma once
// ParticleSystem: an emitter of small sprites, simulated on the CPU so that a
// renderer only has to draw Particles().
//
//   startColor, startSize, startLifetime, startSpeed   each new particle's values
//   burstCount, rateOverTime                           emission: at Play, per second
//   duration, looping                                  how long it emits
//   maxParticles, playOnAwake, randomSeed
//   gravity, drag                                      metres per second squared down; the
//                                                      share of speed lost per second
//   coneAngle                                          directions within this many degrees
//                                                      of up (180: every direction)
//   speedSpread, sizeSpread                            each particle's speed and size, down
//                                                      to (1 - spread) of the start value
//   Play(), Stop(), Clear(), IsPlaying(), IsAlive()
//   Particles()                                        live particles, world space
//
// Play restarts the system: it clears what is alive, emits the burst and then
// `rateOverTime` per second for `duration` seconds (for ever when looping).
// Stop ends the emission; particles already out live their lifetime.
// IsPlaying() is true from Play until Stop, or until a non-looping system has
// emitted for its duration and its last particle has died.
// The system is in the scene's update list only while it is playing or has live
// particles: an idle effect costs nothing per frame. It steps with game time.
// Room for the most particles one play can show is made when the system is
// cloned or awakes, so that playing it later allocates nothing.
// Particles start at the object's world position, in random directions (a
// seeded generator, so runs repeat), and move in a straight line unless gravity or
// drag bends or slows them.
// Particles only serve the picture: until something draws the scene (a headless
// run) a play emits nothing and the system stays out of the update list; a looping
// one counts as playing and starts emitting at the first drawn frame, a play of a
// fixed duration is over at once (see PictureWork).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component.h"

namespace engine {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color;
  float size = 1.0f;
  float age = 0.0f;       ///< seconds since it was emitted
  float lifetime = 1.0f;  ///< seconds it lives
};

/// What a designer sets on an emitter (read and written as members of ParticleSystem).
struct ParticleSettings {
  Color startColor{1, 1, 1, 1};
  float startSize = 1.0f;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  int burstCount = 10;
  float rateOverTime = 0.0f;
  float duration = 1.0f;
  bool looping = false;
  int maxParticles = 1000;
  bool playOnAwake = false;
  uint32_t randomSeed = 1;
  float gravity = 0.0f;
  float drag = 0.0f;
  float coneAngle = 180.0f;
  float speedSpread = 0.0f;
  float sizeSpread = 0.0f;
};

class ParticleSystem : public Component, public ParticleSettings, public PictureWork {
  ENGINE_COMPONENT(ParticleSystem)

 public:
  ParticleSystem() = default;
  /// A clone makes its room at once: a pooled effect first played mid-race, long
  /// after it was cloned, allocates nothing.
  ParticleSystem(const ParticleSystem& other);

  /// Starts emitting from the beginning (clears live particles first).
  void Play();
  /// Stops emitting; live particles finish their lifetime.
  void Stop();
  /// Removes every live particle at once.
  void Clear();
  bool IsPlaying() const { return sim_.playing; }
  /// Playing, or still showing particles.
  bool IsAlive() const { return sim_.playing || !sim_.particles.empty(); }
  std::span<const Particle> Particles() const { return sim_.particles; }
  /// Steps the simulation by `dt` seconds (what Update does with the frame time).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FollowPicture(bool drawn) override;

 private:
  /// The most particles alive at once in one play, within maxParticles.
  int PeakParticles() const;
  void Emit(int count);
  Vector3 RandomDirection();
  float NextRandom();
  void RefreshProcess();
  // The running simulation belongs to this object: a clone starts idle.
  struct Simulation {
    std::vector<Particle> particles;
    bool playing = false;
    bool emitting = false;
    float elapsed = 0.0f;   ///< seconds since Play
    float emitDebt = 0.0f;  ///< particles owed to the rate, fractional
    uint32_t rng = 1;
    Simulation() = default;
    Simulation(const Simulation&) {}
    Simulation& operator=(const Simulation&) { return *this; }
  };
  Simulation sim_;
};

}  // namespace engine
