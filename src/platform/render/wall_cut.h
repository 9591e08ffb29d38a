#pragma once
// Wall cuts: a wall or post standing between the camera and a figure is drawn with a
// notch where it hides the figure, cut down to a low rim, so that no character is
// ever lost behind the arena. No GL here (the gathering code and its tests use it).
//
//   CutTarget              what must stay in sight: a figure's feet, height and radius
//   WallCut::Reach(t, e)   the floor area (x/z box) in which a box of the given top
//                          could hide target t from eye e: a cheap test before Cut
//   WallCut::Cut(...)      whether a box hides a target, and if so the pieces it is
//                          drawn as instead: the full-height stretches and, in each
//                          notch, the box's foot up to the notch's floor (none when a
//                          notch takes all of a raised box, a lintel)
//
// Only boxes standing upright (their y axis vertical: walls turned about y) are cut.
// The notch follows the figure smoothly: its width is the figure's outline seen from
// the eye where the box stands, its floor just under the lowest sight line through
// the box (never under the rim), so it opens gradually as a figure walks in behind.

#include <cstddef>
#include <span>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector.h"

namespace engine {

struct CutTarget {
  Vector3 feet;         ///< the bottom of the figure, on its axis
  float height = 1.0f;  ///< world units
  float radius = 0.5f;  ///< half its width
};

struct CutShape {
  float rim = 0.3f;      ///< what is left of a cut box above the figure's feet
  float margin = 0.12f;  ///< room around a figure's outline
};

class WallCut {
 public:
  static constexpr size_t kMaxNotches = 8;
  static constexpr size_t kMaxPieces = 2 * kMaxNotches + 1;

  struct Area {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool Overlaps(float x0, float x1, float z0, float z1) const {
      return x0 <= maxX && x1 >= minX && z0 <= maxZ && z1 >= minZ;
    }
  };

  /// Where a box no higher than `top` can stand and still hide `target` from `eye`.
  static Area Reach(const CutTarget& target, const Vector3& eye, float top, const CutShape& shape);

  struct Result {
    bool cut = false;   ///< the box hides a target: draw `pieces` instead of it
    size_t pieces = 0;  ///< how many of them were written
  };

  /// Writes into `pieces` the world matrices (of the unit box) that draw `box` with
  /// its notches for the targets it hides from `eye`. A box that hides none, or
  /// cannot be cut (not upright), is not cut.
  static Result Cut(const Matrix4x4& box, const Vector3& eye, std::span<const CutTarget> targets,
                    const CutShape& shape, std::span<Matrix4x4, kMaxPieces> pieces);
};

}  // namespace engine
