// The physics step and queries at the size of a level: 5,000 static tile colliders
// (triggers, as tiles are) with walls round them, and 8 characters walking about,
// each a capsule plus a trigger that dips into the tiles, so that trigger pairs
// begin and end on most steps. Targets: a step at most 100 us median; no heap
// allocation in a step or a query once the world is built. The global operator new
// of this binary counts allocations; "allocs" is the count per iteration.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "support/allocation_counter.h"

namespace {

using namespace engine;

constexpr int kTilesX = 100;
constexpr int kTilesZ = 50;  // 5,000 tiles
constexpr int kCharas = 8;
constexpr float kStep = 0.02f;
constexpr int kTileLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kCharaLayer = 12;

/// Counts allocations between construction and Report.
using bench::AllocationScope;

/// Velocity of character i at step n: a slow turn, so that each one sweeps across tiles.
Vector3 Wander(int i, int n) {
  const float a = 0.7f * static_cast<float>(i) + 0.01f * static_cast<float>(n);
  return {6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)};
}

struct LevelWorld {
  PhysicsWorld world;
  std::vector<PhysicsBodyId> charas;
  int steps = 0;

  LevelWorld() {
    for (int id = 0; id < kCharas; ++id)
      world.Layers().SetCollides(kCharaLayer + id, kCharaLayer + id, false);
    for (int x = 0; x < kTilesX; ++x)
      for (int z = 0; z < kTilesZ; ++z) {
        const PhysicsBodyId tile = world.CreateBody({BodyType::Static, {float(x), 0, float(z)}});
        world.AddCollider(tile, {ColliderShape::Box({0, -0.1f, 0}, {1, 0.2f, 1}), true, kTileLayer});
      }
    const float w = kTilesX, d = kTilesZ;
    for (const auto& [cx, cz, sx, sz] : std::array<std::array<float, 4>, 4>{
             {{w / 2, -1, w + 2, 1}, {w / 2, d, w + 2, 1}, {-1, d / 2, 1, d + 2}, {w, d / 2, 1, d + 2}}}) {
      const PhysicsBodyId wall = world.CreateBody({BodyType::Static, {cx, 0, cz}});
      world.AddCollider(wall, {ColliderShape::Box({0, 1.5f, 0}, {sx, 3, sz}), false, kWallLayer});
    }
    for (int i = 0; i < kCharas; ++i) {
      const PhysicsBodyId body =
          world.CreateBody({BodyType::Dynamic, {10.0f + 10.0f * i, 0, 10.0f + 3.0f * i}});
      world.AddCollider(body, {ColliderShape::Capsule({0, 1, 0}, 0.5f, 2), false, kCharaLayer + i});
      world.AddCollider(body, {ColliderShape::Sphere({0, 0.3f, 0}, 0.45f), true, kCharaLayer + i});
      charas.push_back(body);
    }
    for (int i = 0; i < 200; ++i) Step();  // warm: contacts made, allocators filled
  }
  void Step() {
    for (int i = 0; i < kCharas; ++i) world.SetVelocity(charas[static_cast<size_t>(i)], Wander(i, steps));
    world.Step(kStep);
    ++steps;
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  LevelWorld level;
  size_t events = 0;
  AllocationScope allocations;
  for (auto _ : state) {
    level.Step();
    events += level.world.TriggerEvents().size();
  }
  allocations.Report(state);
  state.counters["trigger_events"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
  state.counters["colliders"] = static_cast<double>(level.world.ColliderCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The same level as scene objects: the step as the frame loop runs it (transform
/// changes flushed, bodies written back, trigger calls delivered to components).
class Wanderer final : public Component {
  ENGINE_COMPONENT(Wanderer)

 public:
  int index = 0;
  int steps = 0;
  int triggers = 0;
  void Awake() override { SetProcess(Process::FixedUpdate, true); }
  void FixedUpdate() override {
    GetComponent<RigidBody>()->SetVelocity(Wander(index, steps++));
    // Characters turn their transform every step, as the walker does.
    GetTransform().SetRotation(Quaternion::AngleAxis(static_cast<float>(steps), Vector3::Up()));
  }
  void OnTriggerEnter(Collider&) override { ++triggers; }
};

void BM_PhysicsSceneStep(benchmark::State& state) {
  Scene scene;
  for (int id = 0; id < kCharas; ++id)
    Physics::IgnoreLayerCollision(scene, kCharaLayer + id, kCharaLayer + id);
  GameObject& floor = scene.CreateGameObject("Floor");
  for (int x = 0; x < kTilesX; ++x)
    for (int z = 0; z < kTilesZ; ++z) {
      GameObject& tile = scene.CreateGameObject("Tile", &floor.GetTransform());
      tile.GetTransform().SetPosition({float(x), 0, float(z)});
      tile.SetLayer(kTileLayer);
      BoxCollider& box = tile.AddComponent<BoxCollider>();
      box.SetSize({1, 0.2f, 1});
      box.SetCenter({0, -0.1f, 0});
      box.SetTrigger(true);
    }
  std::vector<Wanderer*> wanderers;
  for (int i = 0; i < kCharas; ++i) {
    GameObject& chara = scene.CreateGameObject("Chara");
    chara.GetTransform().SetPosition({10.0f + 10.0f * i, 0, 10.0f + 3.0f * i});
    chara.SetLayer(kCharaLayer + i);
    chara.AddComponent<RigidBody>();
    chara.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
    SphereCollider& sensor = chara.AddComponent<SphereCollider>();
    sensor.SetCenter({0, 0.3f, 0});
    sensor.SetRadius(0.45f);
    sensor.SetTrigger(true);
    Wanderer& w = chara.AddComponent<Wanderer>();
    w.index = i;
    wanderers.push_back(&w);
  }
  for (int i = 0; i < 200; ++i) scene.RunFrame(kStep);
  AllocationScope allocations;
  for (auto _ : state) scene.RunFrame(kStep);
  allocations.Report(state);
  int triggers = 0;
  for (const Wanderer* w : wanderers) triggers += w->triggers;
  benchmark::DoNotOptimize(triggers);
}
BENCHMARK(BM_PhysicsSceneStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// Warm-up cost: a 60 x 20 section's 1,200 tile objects built the way a content
/// builder or a pool does (collider added, then sized, then the object placed),
/// stepped once, then destroyed.
void BM_BuildAndDestroySectionTiles(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    GameObject& root = scene.CreateGameObject("Section");
    for (int x = 0; x < 60; ++x)
      for (int z = 0; z < 20; ++z) {
        GameObject& tile = scene.CreateGameObject("Tile", &root.GetTransform());
        tile.SetLayer(kTileLayer);
        BoxCollider& box = tile.AddComponent<BoxCollider>();
        box.SetSize({1, 0.2f, 1});
        box.SetCenter({0, -0.1f, 0});
        box.SetTrigger(true);
        tile.GetTransform().SetPosition({float(x), 0, float(z)});
      }
    PhysicsSystem::Of(scene).FixedStep(scene, kStep);
    scene.DestroyImmediate(root);
  }
}
BENCHMARK(BM_BuildAndDestroySectionTiles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_OverlapSphere512(benchmark::State& state) {
  LevelWorld level;
  std::array<ColliderId, 512> results{};
  int found = 0;
  int n = 0;
  AllocationScope allocations;
  for (auto _ : state) {
    // A full-size wave (radius 4) somewhere on the floor: about 50 tiles.
    const Vector3 centre{static_cast<float>(10 + n % 80), 0, static_cast<float>(10 + n % 30)};
    found += level.world.OverlapSphere(centre, 4.0f, LayerMask::Of(kTileLayer), results);
    ++n;
  }
  allocations.Report(state);
  state.counters["found"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere512)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RaycastForward(benchmark::State& state) {
  LevelWorld level;
  int hits = 0;
  int n = 0;
  AllocationScope allocations;
  for (auto _ : state) {
    // The AI's forward ray: half a unit, one unit above the floor, against characters.
    const Vector3 origin =
        level.world.Position(level.charas[static_cast<size_t>(n % kCharas)]) + Vector3{0, 1, 0};
    hits +=
        level.world.Raycast(origin, Wander(n % kCharas, n), 0.5f, LayerMask(0xFFu << kCharaLayer)) ? 1 : 0;
    ++n;
  }
  allocations.Report(state);
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastForward)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
