#include "platform/render/wall_cut.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kUpright = 1e-4f;  // how far from vertical a box's y axis may lean and still be cut
constexpr float kSliver = 1e-4f;   // pieces thinner than this (in box units) are left out

/// Narrows [t0, t1] to where start + t * step lies within [low, high]; false when empty.
bool Slab(float start, float step, float low, float high, float& t0, float& t1) {
  if (std::fabs(step) < 1e-9f) return start >= low && start <= high && t0 <= t1;
  float a = (low - start) / step, b = (high - start) / step;
  if (a > b) std::swap(a, b);
  t0 = std::max(t0, a);
  t1 = std::min(t1, b);
  return t0 <= t1;
}

/// The heights of a target that must be seen: just over the rim, the middle, the top.
void SightHeights(const CutTarget& target, const CutShape& shape, float (&heights)[3]) {
  const float h = std::max(target.height, 0.0f);
  heights[0] = target.feet.y + std::min(shape.rim, h);
  heights[1] = target.feet.y + 0.55f * h;
  heights[2] = target.feet.y + h;
}

struct Notch {
  float from, to;  ///< along the box's long axis, in box units (-0.5 ... 0.5)
  float floor;     ///< world height the box is cut down to
};

}  // namespace

WallCut::Area WallCut::Reach(const CutTarget& target, const Vector3& eye, float top, const CutShape& shape) {
  float heights[3];
  SightHeights(target, shape, heights);
  // The lowest sight line dips under `top` this far along from the eye; nearer, it passes over.
  const float drop = eye.y - heights[0];
  const float t = drop > 1e-6f ? std::clamp((eye.y - top) / drop, 0.0f, 1.0f) : 0.0f;
  const float nearX = eye.x + t * (target.feet.x - eye.x), nearZ = eye.z + t * (target.feet.z - eye.z);
  const float pad = target.radius + shape.margin;
  return {std::min(nearX, target.feet.x) - pad, std::max(nearX, target.feet.x) + pad,
          std::min(nearZ, target.feet.z) - pad, std::max(nearZ, target.feet.z) + pad};
}

WallCut::Result WallCut::Cut(const Matrix4x4& box, const Vector3& eye, std::span<const CutTarget> targets,
                             const CutShape& shape, std::span<Matrix4x4, kMaxPieces> pieces) {
  const float* m = box.Data();
  const Vector3 ax{m[0], m[1], m[2]}, ay{m[4], m[5], m[6]}, az{m[8], m[9], m[10]},
      origin{m[12], m[13], m[14]};
  if (std::fabs(ay.x) > kUpright || std::fabs(ay.z) > kUpright || ay.y <= 1e-6f ||
      std::fabs(ax.y) > kUpright || std::fabs(az.y) > kUpright)
    return {};
  const float xx = ax.x * ax.x + ax.z * ax.z, zz = az.x * az.x + az.z * az.z;
  if (xx < 1e-12f || zz < 1e-12f) return {};
  const float lengthX = std::sqrt(xx), lengthZ = std::sqrt(zz);
  const bool alongX = lengthX >= lengthZ;  // notches run across the longer side
  const float bottom = origin.y - 0.5f * ay.y, top = origin.y + 0.5f * ay.y;
  // Box units on the floor (the axes are at right angles: a turn about y and a scale).
  const auto localX = [&](const Vector3& p) {
    return ((p.x - origin.x) * ax.x + (p.z - origin.z) * ax.z) / xx;
  };
  const auto localZ = [&](const Vector3& p) {
    return ((p.x - origin.x) * az.x + (p.z - origin.z) * az.z) / zz;
  };
  const float eyeX = localX(eye), eyeZ = localZ(eye);

  Notch notches[kMaxNotches];
  size_t count = 0;
  for (const CutTarget& target : targets) {
    const float feetX = localX(target.feet), feetZ = localZ(target.feet);
    // Sight lines run from the eye (t = 0) to the target's axis (t = 1); only their part in
    // front of the figure counts, so a wall just behind it is never cut.
    const float reach = std::hypot(target.feet.x - eye.x, target.feet.z - eye.z);
    // The lines to the outline's sides stray from the axis's line across the view: the box
    // is widened by that much along each of its sides (in box units).
    const float sideX = reach > 1e-6f ? (target.feet.z - eye.z) / reach : 0.0f,
                sideZ = reach > 1e-6f ? (eye.x - target.feet.x) / reach : 0.0f;
    const float outline = target.radius + shape.margin;
    const float padX = outline * std::fabs(sideX * ax.x + sideZ * ax.z) / xx + shape.margin / lengthX,
                padZ = outline * std::fabs(sideX * az.x + sideZ * az.z) / zz + shape.margin / lengthZ;
    float t0 = 0.0f, t1 = reach > target.radius ? 1.0f - target.radius / reach : 0.0f;
    if (!Slab(eyeX, feetX - eyeX, -0.5f - padX, 0.5f + padX, t0, t1) ||
        !Slab(eyeZ, feetZ - eyeZ, -0.5f - padZ, 0.5f + padZ, t0, t1))
      continue;
    float heights[3];
    SightHeights(target, shape, heights);
    float from = 1e30f, to = -1e30f, floor = 1e30f, farthest = 0.0f;
    for (const float height : heights) {
      float a = t0, b = t1;
      if (!Slab(eye.y, height - eye.y, bottom, top, a, b)) continue;
      for (const float t : {a, b}) {
        const float u = alongX ? eyeX + t * (feetX - eyeX) : eyeZ + t * (feetZ - eyeZ);
        from = std::min(from, u);
        to = std::max(to, u);
      }
      floor = std::min(floor, eye.y + b * (height - eye.y));  // the line is lowest where it leaves
      farthest = std::max(farthest, b);
    }
    if (from > to) continue;
    // The outline seen at the box is narrower than at the figure, as much as the box is nearer.
    const float pad = (target.radius * farthest + shape.margin) / (alongX ? lengthX : lengthZ);
    Notch notch{std::max(from - pad, -0.5f), std::min(to + pad, 0.5f),
                std::max(floor - shape.margin, target.feet.y + shape.rim)};
    if (notch.floor >= top || notch.from >= notch.to) continue;
    if (count < kMaxNotches) {
      notches[count++] = notch;
    } else {  // more figures behind one box than notches: the last one widens
      Notch& last = notches[kMaxNotches - 1];
      last = {std::min(last.from, notch.from), std::max(last.to, notch.to),
              std::min(last.floor, notch.floor)};
    }
  }
  if (count == 0) return {};

  for (size_t i = 1; i < count; ++i)  // a handful: in order of where they start
    for (size_t j = i; j > 0 && notches[j].from < notches[j - 1].from; --j)
      std::swap(notches[j], notches[j - 1]);
  size_t merged = 0;
  for (size_t i = 0; i < count; ++i) {
    if (merged > 0 && notches[i].from <= notches[merged - 1].to) {
      Notch& last = notches[merged - 1];
      last.to = std::max(last.to, notches[i].to);
      last.floor = std::min(last.floor, notches[i].floor);
    } else {
      notches[merged++] = notches[i];
    }
  }

  const Vector3 along = alongX ? ax : az, across = alongX ? az : ax;
  Result result{true, 0};
  const auto piece = [&](float from, float to, float height) {
    // A stretch [from, to] of the box, from its foot up to `height` (world).
    const float up = std::min((height - bottom) / ay.y, 1.0f);
    if (to - from < kSliver || up < kSliver) return;
    const Vector3 centre = origin + along * (0.5f * (from + to)) + ay * (0.5f * up - 0.5f);
    const Vector3 alongColumn = along * (to - from), upColumn = ay * up;
    pieces[result.pieces++] = alongX ? Matrix4x4::FromColumns(alongColumn, upColumn, across, centre)
                                     : Matrix4x4::FromColumns(across, upColumn, alongColumn, centre);
  };
  float done = -0.5f;
  for (size_t i = 0; i < merged; ++i) {
    piece(done, notches[i].from, top);
    piece(notches[i].from, notches[i].to, notches[i].floor);
    done = notches[i].to;
  }
  piece(done, 0.5f, top);
  return result;
}

}  // namespace engine
