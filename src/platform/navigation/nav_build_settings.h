#pragma once
// NavBuildSettings: how a navigation mesh is baked, tuned in this one place for
// the game's characters (radius about 0.5, height 2) walking on floor tiles of
// about 1 unit, with walls and door gaps a couple of units wide.
//
// Why these values:
// - cellSize 0.25: a quarter tile. The agent radius is then exactly two cells, so
//   walls are kept at 0.5 and not rounded out to 0.6 (which 0.2 would do, eating a
//   fifth of a unit off every door gap); it is also fine enough that a two-unit door
//   gap keeps a clear unit of corridor, and coarse enough that a 60-by-20 section bakes
//   in a few milliseconds (240 x 80 columns). The floor's outer edge loses one cell
//   more than walls do (Recast drops the ledge cell), so the mesh ends 0.75 inside it.
// - cellHeight 0.1: the floor is flat; this only has to tell a tile top (0) from
//   a low step (climb) and from walls (2 and up).
// - agentHeight 2, agentRadius 0.5: the character capsule.
// - agentMaxClimb 0.3: tile tops that differ by a flip animation or a thin bridge
//   tile still join up; anything a third of a unit high is a wall. The same value
//   decides which colliders count as floor (see nav_mesh_surface.h).
// - agentMaxSlope 45: there are no slopes; the usual value.
// - regionMinSize 4 (cells across, squared by Recast): drops specks smaller than one
//   tile left by odd geometry, but keeps a one-tile-wide strip behind a door.
// - regionMergeSize 20: merges small regions so that open zones become few polygons.
// - edgeMaxLength 12, edgeMaxError 1.3: Recast's usual outline simplification.
// - vertsPerPoly 6: Detour's usual maximum; fewer polygons, shorter searches.
// - detailSampleDistance 6 (cells), detailSampleMaxError 1 (cell heights): Recast's
//   usual height detail. The floor is flat, so less would do, but the Recast of this
//   platform crashes when detail sampling is switched off (0); 6 costs little.
// - monotonePartition true: regions by sweeping rows instead of watershed: a 60-by-20
//   section bakes in about 7 ms instead of 9 (14 at cell size 0.2). Its long thin
//   polygons are harmless here because the corner query string-pulls the path.

namespace engine {

struct NavBuildSettings {
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  float agentHeight = 2.0f;
  float agentRadius = 0.5f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45.0f;
  int regionMinSize = 4;
  int regionMergeSize = 20;
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  int vertsPerPoly = 6;
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;
  bool monotonePartition = true;

  bool operator==(const NavBuildSettings&) const = default;
};

}  // namespace engine
