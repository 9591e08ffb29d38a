// Navigation at the size of a section: 60 x 20 units of 1-unit floor tiles, two
// walls across it with door gaps, a few pillars. Targets: a bake at most 30 ms, the
// same template again (from the cache) under 5 ms, a path across at most 50 us, and
// no heap allocation in a query. The global operator new of this binary counts
// allocations; "allocs" is the count per iteration.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "support/allocation_counter.h"

namespace {

using namespace engine;

constexpr int kFloorLayer = 8;
constexpr int kWallLayer = 9;

using bench::AllocationScope;

/// A wall along x = `x` across z in [0, 20] with gaps of 2 units starting at each of `gaps`.
template <class Add>
void WallWithGaps(float x, std::initializer_list<float> gaps, Add&& add) {
  float z = 0;
  for (float gap : gaps) {
    add(Vector3{x, 1.5f, (z + gap) / 2}, Vector3{1, 3, gap - z});
    z = gap + 2;
  }
  add(Vector3{x, 1.5f, (z + 20) / 2}, Vector3{1, 3, 20 - z});
}

/// The section as boxes: 1,200 tiles, two walls with three and two door gaps, four pillars.
NavBakeInput SectionBoxes() {
  NavBakeInput in;
  for (int x = 0; x < 60; ++x)
    for (int z = 0; z < 20; ++z)
      in.boxes.push_back({{x + 0.5f, -0.1f, z + 0.5f}, {0.5f, 0.1f, 0.5f}, 0, true});
  auto wall = [&](const Vector3& c, const Vector3& size) { in.boxes.push_back({c, size * 0.5f, 0, false}); };
  WallWithGaps(20, {3, 9, 15}, wall);
  WallWithGaps(40, {5, 13}, wall);
  for (float px : {10.0f, 30.0f, 50.0f, 55.0f}) wall({px, 1, 10}, {2, 2, 2});
  return in;
}

/// The same section as scene objects under a root, as a section template holds it.
GameObject& SectionObjects(Scene& scene) {
  GameObject& root = scene.CreateGameObject("Section");
  for (const NavBox& b : SectionBoxes().boxes) {
    GameObject& go = scene.CreateGameObject(b.walkable ? "Tile" : "Wall", &root.GetTransform());
    go.GetTransform().SetLocalPosition(b.center);
    go.SetLayer(b.walkable ? kFloorLayer : kWallLayer);
    go.AddComponent<BoxCollider>().SetSize(b.halfExtents * 2.0f);
  }
  return root;
}

void BM_BakeSection(benchmark::State& state) {
  const NavBakeInput input = SectionBoxes();
  const NavBuildSettings settings;
  int polygons = 0;
  for (auto _ : state) {
    const auto mesh = BuildNavMesh(input, settings);
    if (mesh == nullptr) {
      state.SkipWithError("bake failed");
      return;
    }
    polygons = mesh->PolygonCount();
  }
  state.counters["polygons"] = polygons;
  state.counters["boxes"] = static_cast<double>(input.boxes.size());
}
BENCHMARK(BM_BakeSection)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// As a section's set-up runs it: colliders gathered from the objects, then baked
/// (the cache is emptied each time, so this is a first bake).
void BM_BakeSectionFromColliders(benchmark::State& state) {
  Scene scene;
  GameObject& root = SectionObjects(scene);
  NavMeshSurface& surface = root.AddComponent<NavMeshSurface>();
  surface.SetLayerMask(LayerMask::Of(kFloorLayer) | LayerMask::Of(kWallLayer));
  for (auto _ : state) {
    NavMeshCache::Shared().Clear();
    if (!surface.BuildNavMesh()) {
      state.SkipWithError("bake failed");
      return;
    }
  }
}
BENCHMARK(BM_BakeSectionFromColliders)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// Another instance of a template already baked: gathered, recognised, shared.
void BM_BakeSameTemplateAgain(benchmark::State& state) {
  Scene scene;
  GameObject& root = SectionObjects(scene);
  NavMeshSurface& surface = root.AddComponent<NavMeshSurface>();
  surface.SetLayerMask(LayerMask::Of(kFloorLayer) | LayerMask::Of(kWallLayer));
  NavMeshCache::Shared().Clear();
  surface.BuildNavMesh();
  const size_t hitsBefore = NavMeshCache::Shared().Hits();
  for (auto _ : state) surface.BuildNavMesh();
  state.counters["cache_hits"] = benchmark::Counter(
      static_cast<double>(NavMeshCache::Shared().Hits() - hitsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BakeSameTemplateAgain)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

struct BakedSection {
  NavigationWorld world;
  NavMeshPath path;
  BakedSection() { world.AddSurface(BuildNavMesh(SectionBoxes(), NavBuildSettings()), {0, 0, 0}, 0); }
};

void BM_PathAcrossSection(benchmark::State& state) {
  BakedSection s;
  // From the first zone's far corner to the last zone's, through two doors.
  const Vector3 from{2, 0, 18};
  const Vector3 to{58, 0, 2};
  s.world.CalculatePath(from, to, kAllNavAreas, s.path);
  if (s.path.Status() != NavMeshPathStatus::PathComplete) {
    state.SkipWithError("no complete path across the section");
    return;
  }
  AllocationScope allocations;
  for (auto _ : state) benchmark::DoNotOptimize(s.world.CalculatePath(from, to, kAllNavAreas, s.path));
  allocations.Report(state);
  state.counters["corners"] = static_cast<double>(s.path.Corners().size());
}
BENCHMARK(BM_PathAcrossSection)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PathCutOffWithNearestPoints(benchmark::State& state) {
  BakedSection s;
  // The AI's fall-back: a target inside a pillar, snapped within 25 units, then the path.
  const Vector3 from{2, 0, 2};
  const Vector3 target{50, 0, 10};
  AllocationScope allocations;
  for (auto _ : state) {
    NavMeshHit near;
    s.world.CalculatePath(from, target, kAllNavAreas, s.path);
    if (s.world.SamplePosition(target, 25, kAllNavAreas, near))
      s.world.CalculatePath(from, near.position, kAllNavAreas, s.path);
    benchmark::DoNotOptimize(s.path.Corners().data());
  }
  allocations.Report(state);
}
BENCHMARK(BM_PathCutOffWithNearestPoints)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
