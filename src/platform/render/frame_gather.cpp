/*
 * Turns a scene's renderers into the instance lists a frame is drawn from. Meshes that no rigid
 * body moves keep a slot in `out.kept` from frame to frame, so the same Output has to come back at
 * each Gather; the moving, figure, flat and patch lists are refilled every time. Gather either
 * lays everything out again through Rebuild, when the registry's version differs from `version_`,
 * or rewrites just the changed and animating items, then culls and fills the per-frame lists.
 * Setting `version_` to all ones is how other steps ask for a rebuild. Items, slots, occluders,
 * supports and resting boxes refer to each other by index, and those indices hold only until the
 * next Rebuild.
 */
#include "platform/render/frame_gather.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/primitive_geometry.h"
#include "platform/render/render_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Looks at the object itself and then at its direct parent, no higher. The result may be null,
// which MotionOf takes as no motion.
Animator* AnimatorNear(const Renderer& r) {
  if (auto* a = r.GetGameObject().GetComponent<Animator>()) return a;
  const Transform* parent = r.GetTransform().Parent();
  return parent != nullptr ? parent->GetGameObject().GetComponent<Animator>() : nullptr;
}

/// Whether a rigid body (on the object or above it) moves it: such meshes are drawn anew each frame.
bool RidesOnBody(const Renderer& r) {
  for (const Transform* t = &r.GetTransform(); t != nullptr; t = t->Parent())
    if (t->GetGameObject().GetComponent<RigidBody>() != nullptr) return true;
  return false;
}

// The model given to a kept item that must not show. The item keeps its slot, so no other index
// has to shift.
Matrix4x4 Zero() {
  return Matrix4x4{};
}

/// Where a moving thing is drawn: between two physics steps when its pose blends.
Matrix4x4 DrawnMatrix(const Transform& t, const Ref<InterpolatedPose>& pose) {
  // Without a pose to blend, the transform's own matrix is drawn as it is.
  const InterpolatedPose* p = pose.Get();
  return p != nullptr ? p->Offset().Apply(t.LocalToWorldMatrix()) : t.LocalToWorldMatrix();
}

// Mesh kinds double as indices into `out.kept`, `chunks_` and the written lists.
constexpr auto kBoxKind = static_cast<uint8_t>(PrimitiveMesh::Box);
constexpr auto kQuadKind = static_cast<uint8_t>(PrimitiveMesh::Quad);
/// Edges closer than this (world units) are one edge; slivers thinner are left out.
constexpr float kSnap = 1e-4f;

/// A kept box standing upright (turned about the vertical only, not mirrored): its
/// footprint's centre, directions and half sizes, and its bottom and top heights.
struct Upright {
  // Both axes have unit length. A Rect's u runs along axisX and its v along axisZ, measured from
  // this centre.
  Vector3 centre, axisX, axisZ;
  float halfX = 0.0f, halfZ = 0.0f, bottom = 0.0f, top = 0.0f;
};

// Reads the matrix by columns: the box's axes at 0, 4 and 8, its centre at 12. `out` is filled
// only when the box passes every test.
bool UprightBox(const float* m, Upright& out) {
  const Vector3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
  const float sx = c0.Magnitude(), sy = c1.Magnitude(), sz = c2.Magnitude();
  // Written as a negated "greater than" so that NaN lengths fail too. Collapsed boxes fail here as
  // well, so a hidden one neither supports anything nor covers a floor.
  if (!(sx > kSnap && sy > kSnap && sz > kSnap)) return false;
  constexpr float kTilt = 1e-4f;
  // The tolerances scale with each axis's length: a side 10 long may rise by 0.001 and still count
  // as level.
  if (std::fabs(c0.y) > kTilt * sx || std::fabs(c2.y) > kTilt * sz || std::fabs(c1.x) > kTilt * sy ||
      std::fabs(c1.z) > kTilt * sy || c1.y <= 0.0f)
    return false;
  if (Vector3::Dot(c0, Vector3::Cross(c1, c2)) <= 0.0f) return false;  // mirrored
  out.centre = {m[12], m[13], m[14]};
  out.axisX = c0 / sx;
  out.axisZ = c2 / sz;
  out.halfX = 0.5f * sx;
  out.halfZ = 0.5f * sz;
  out.bottom = m[13] - 0.5f * sy;
  out.top = m[13] + 0.5f * sy;
  return true;
}

/// Whether two horizontal directions are parallel or at right angles.
bool Aligned(const Vector3& a, const Vector3& b) {
  // For unit vectors this is the cosine of the angle without its sign: near 1 is parallel
  // (opposite directions too), near 0 is a right angle.
  const float d = std::fabs(Vector3::Dot(a, b));
  return d < 1e-4f || d > 1.0f - 1e-4f;
}

/// A unit quad over rectangle `r` of the top of `s`.
Matrix4x4 QuadOver(const Upright& s, const FrameGather::Rect& r) {
  // The rectangle's middle gives the position and its side lengths the column lengths: u from -2
  // to 1 puts the quad 0.5 back along axisX and makes it 3 wide.
  const Vector3 centre = s.centre + s.axisX * (0.5f * (r.u0 + r.u1)) + s.axisZ * (0.5f * (r.v0 + r.v1));
  return Matrix4x4::FromColumns(s.axisX * (r.u1 - r.u0), Vector3::Up(), s.axisZ * (r.v1 - r.v0),
                                {centre.x, s.top, centre.z});
}

// The first entry with the sprite's name wins; a sprite the style doesn't list is drawn Solid.
float SpriteShapeOf(const SpriteRenderer& sprite, const RenderStyle& style) {
  for (const SpriteShapeName& s : style.spriteShapes)
    if (s.sprite == sprite.sprite) return static_cast<float>(s.shape);
  return static_cast<float>(SpriteShape::Solid);
}

/// The figure a renderer names in the style, or the plain one.
const FigureDesc& FigureOf(const Renderer& r, const RenderStyle& style) {
  // The cast relies on Rebuild putting only SkinnedMeshRenderers among the figures. The returned
  // reference points into the style or at the plain figure, and GatherFigures compares its address
  // to notice a change of figure.
  const std::string& name = static_cast<const SkinnedMeshRenderer&>(r).figure;
  if (!name.empty())
    for (const FigureDesc& d : style.figures)
      if (d.name == name) return d;
  return FigureDesc::Plain();
}

/// Degrees about y of a facing (0: +z, 90: +x).
float HeadingOf(const Quaternion& q) {
  // The result jumps between 180 and -180 behind the figure, so a difference of two headings has
  // to be wrapped before use.
  const Vector3 f = q * Vector3::Forward();
  return std::atan2(f.x, f.z) * (180.0f / kPi);
}

}  // namespace

// Builds a flat disc that shrinks and fades as the body leaves the floor and lengthens along the
// sun's path. `width` and `height` are the figure's box in world units, `under` the floor point
// below its middle.
RenderInstance FrameGather::FigureShadow(const RenderStyle& style, const Vector3& under, float width,
                                         float height, float lift) {
  // Lifted by a fifth of its height, a figure has `off` 0.4, a shadow 0.8 as wide and 0.7 as
  // strong. The cap at 0.8 stops it at 0.6 of the size and 0.4 of the strength, so it doesn't
  // vanish.
  const float off = std::clamp(2.0f * std::fabs(lift) / std::max(height, 1e-3f), 0.0f, 0.8f);
  const float size = 2.0f * style.shadowRadius * width * (1.0f - 0.5f * off);
  const float alpha = style.shadowAlpha * (1.0f - 0.75f * off);
  // How far the sun's light runs along the floor per unit it falls.
  const Vector3 sun = style.light.direction.Normalized();
  // A direction of (0.6, -0.8, 0) runs 0.75 along x per unit of fall. A sun that is level or
  // shines upward gives no run, which leaves a round shadow and avoids dividing by almost nothing.
  const float runX = sun.y < -1e-3f ? sun.x / -sun.y : 0.0f, runZ = sun.y < -1e-3f ? sun.z / -sun.y : 0.0f;
  const float run = std::hypot(runX, runZ);
  const float alongX = run > 1e-4f ? runX / run : 0.0f, alongZ = run > 1e-4f ? runZ / run : 1.0f;
  // Stretched away from the sun by the figure's height, and carried along the light as it rises.
  const float stretch = std::min(run * height * style.shadowStretch, 1.5f * size);
  const Vector3 along{alongX, 0.0f, alongZ}, across{alongZ, 0.0f, -alongX};
  // Moving the centre by half the stretch keeps the shadow's near edge where an unstretched one
  // would have it, so only the far end grows. A body sunk below the floor fades its shadow but
  // doesn't shift it.
  const Vector3 centre = under + along * (0.5f * stretch + run * std::max(lift, 0.0f));
  RenderInstance shadow;
  shadow.Set(Matrix4x4::FromColumns(across * size, Vector3::Up(), along * (size + stretch), centre),
             Color(0.05f, 0.04f, 0.08f, alpha), 0.0f, static_cast<float>(SpriteShape::Disc));
  return shadow;
}

FrameGather::FrameGather() {
  // Room for a busy race from the start (a wave flips a zone at once, effects burst):
  // the lists grow past this only at a new high-water mark.
  animating_.reserve(2048);
  changed_.reserve(2048);
  movingMeshes_.reserve(64);
  figures_.reserve(16);
  oldFigures_.reserve(16);
  // Room for three pieces a part, which covers a capsule drawn as a tube and two caps.
  pieces_.reserve(3 * kMaxFigureParts);
  sprites_.reserve(64);
  away_.reserve(2048);
  cutTargets_.reserve(16);
  cutReach_.reserve(16);
}

// Returns a pointer into the style's list, or null once the motion has run out. It is non-null for
// a trigger whose time is still to come as well, so a caller must check that the time since it
// isn't negative.
const TriggerMotion* FrameGather::MotionOf(const Animator* animator, double now,
                                           const RenderStyle& style) const {
  if (animator == nullptr) return nullptr;
  // A motion still to show (its trigger waits its turn) counts as playing.
  const double since = now - animator->LastTriggerTime();
  const std::string& trigger = animator->LastTrigger();
  for (const TriggerMotion& m : style.motions)
    if (m.trigger == trigger && since < m.duration) return &m;
  return nullptr;
}

// Starts from the transform each time, so a motion never adds up over frames. When the motion
// ends, MotionOf gives null, this call writes the resting pose and `stillMoving` comes back false,
// which lets the caller stop visiting the item.
void FrameGather::WriteKept(const KeptItem& item, double now, const RenderStyle& style, Output& out,
                            bool& stillMoving) {
  const Renderer& r = *item.renderer;
  Matrix4x4 model = r.GetTransform().LocalToWorldMatrix();
  Color colour = r.MaterialColor();
  stillMoving = false;
  if (colour.a <= 0.0f) model = Zero();
  const TriggerMotion* m = MotionOf(item.animator, now, style);
  const double since = m != nullptr ? now - item.animator->LastTriggerTime() : -1.0;
  if (m != nullptr && since >= 0.0) {
    // The duration can't be zero here: MotionOf asked for a time below it, and that time is at
    // least 0. Halfway through, `eased` is already 0.75, so a single turn stands at 270 degrees.
    const float t = std::clamp(static_cast<float>(since / m->duration), 0.0f, 1.0f);
    // Fast out, soft landing; the bounce widens the tile as it lands, the punch pops it.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Zero at both ends and 1 halfway, so lift, punch and flash begin and end at the resting look.
    const float middle = std::sin(kPi * t);
    const float lift = m->lift * middle;
    const float pop = 1.0f + m->punch * middle;
    // The bounce starts at t = 0.375, peaks at 0.6875 and is over at 1.
    const float widen = pop * (1.0f + m->bounce * std::sin(kPi * std::clamp(t * 1.6f - 0.6f, 0.0f, 1.0f)));
    // Lifted, then turned about its own x axis and scaled in its own axes: the model's
    // columns composed in place (what model * Rotate * Scale gives, without the products).
    const float angle = 2.0f * kPi * m->turns * eased, c = std::cos(angle), s = std::sin(angle);
    float* e = model.m.data();
    for (int row = 0; row < 3; ++row) {
      // Both old values are read before either column is written, because each new column mixes
      // the two. The x column is the axis of the turn and is only scaled.
      const float y = e[4 + row], z = e[8 + row];
      e[row] *= widen;
      e[4 + row] = (c * y + s * z) * pop;
      e[8 + row] = (c * z - s * y) * widen;
    }
    e[13] += lift;
    if (m->flash > 0.0f) {
      // Alpha is put back after the blend, so a flash changes the colour but not the transparency.
      const float a = colour.a;
      colour = Color::Lerp(colour, Color::White(), m->flash * middle);
      colour.a = a;
    }
  }
  // True for a motion that hasn't begun too, so the item stays in `animating_` until its time
  // comes.
  stillMoving = m != nullptr;
  if (item.occluder >= 0) {
    // The full model is stored before a cut hides the box below, since GatherWallCuts cuts from it
    // and restores the box with it.
    occluders_[static_cast<size_t>(item.occluder)].model = model;
    OccluderArea& o = occluderAreas_[static_cast<size_t>(item.occluder)];
    const float* d = model.Data();
    // Half the extent of the turned box along each world axis: a 4 by 2 box turned 45 degrees
    // about y reaches 0.5 * (2.83 + 1.41) = 2.12 in x and z.
    const float ex = 0.5f * (std::fabs(d[0]) + std::fabs(d[4]) + std::fabs(d[8])),
                ey = 0.5f * (std::fabs(d[1]) + std::fabs(d[5]) + std::fabs(d[9])),
                ez = 0.5f * (std::fabs(d[2]) + std::fabs(d[6]) + std::fabs(d[10]));
    o.area = {d[12] - ex, d[12] + ex, d[14] - ez, d[14] + ez};
    // Only rises until Rebuild resets it, so it is an upper bound on the occluders' tops, not an
    // exact height.
    occluderTop_ = std::max(occluderTop_, d[13] + ey);
    if (o.cut) model = Zero();  // its pieces are drawn instead
  }
  StoreKept(item, model, colour, out);
}

// WriteKept and GatherWallCuts both end here, so the chunk bounds, written marks, floor pieces and
// patches follow the instance whichever of them changed it.
void FrameGather::StoreKept(const KeptItem& item, const Matrix4x4& model, const Color& colour, Output& out) {
  RenderInstance& instance = out.kept[item.kind][item.index];
  instance.Set(model, colour);
  Grow(item.kind, item.index, instance);
  MarkWritten(item.kind, item.index, out);
  ++rewritten_;
  if (item.support >= 0) {
    const Support& support = supports_[static_cast<size_t>(item.support)];
    // An exact comparison of bytes: a floor that was only recoloured gives the same matrix again,
    // and any difference at all counts as moved.
    if (std::memcmp(instance.model, support.rest, sizeof support.rest) != 0) {
      version_ = ~uint64_t{0};  // the floor moved: cut it again at the next frame
    } else {
      // The top is marked hidden again after Set has written the instance, and the pieces take on
      // the new colour, or the floor would differ from the box it belongs to.
      instance.params[kHideFacesParam] = static_cast<float>(BoxFaceBit(BoxFace::Top));
      for (uint32_t p = support.firstPiece; p < support.firstPiece + support.pieceCount; ++p) {
        out.kept[kQuadKind][floorPieceIndex_[p]].Set(floorPieces_[p].model, colour);
        MarkWritten(kQuadKind, floorPieceIndex_[p], out);
      }
    }
  }
  if (item.resting >= 0) {
    Resting& resting = resting_[static_cast<size_t>(item.resting)];
    // A hidden box has a different model from the one it rested with, so it counts as away and the
    // floor beneath it gets its patch.
    const bool away = std::memcmp(instance.model, resting.rest, sizeof resting.rest) != 0;
    // Only a change of state touches `away_`. Each entry is therefore in it at most once, and the
    // search below is sure to find it.
    if (away != resting.away) {
      resting.away = away;
      const auto entry = static_cast<uint32_t>(item.resting);
      if (away) {
        away_.push_back(entry);
      } else {
        away_.erase(std::find(away_.begin(), away_.end(), entry));
      }
    }
  }
}

// Records a write twice over: as a range from begin up to but not including end, and as a list of
// single slots. Writing 7 and then 3 gives the range 3 to 8. During a rebuild the list is skipped,
// since Rebuild marks the whole range at its end.
void FrameGather::MarkWritten(uint8_t kind, size_t index, Output& out) {
  out.keptDirtyBegin[kind] = std::min<size_t>(out.keptDirtyBegin[kind], index);
  out.keptDirtyEnd[kind] = std::max<size_t>(out.keptDirtyEnd[kind], index + 1);
  if (!out.keptReset) out.keptWritten[kind].push_back(static_cast<uint32_t>(index));
}

// Adds a slot that no KeptItem owns, used for floor pieces. It doesn't mark the slot as written,
// so it belongs inside a rebuild, which marks everything.
void FrameGather::AppendKept(uint8_t kind, const Matrix4x4& model, const Color& colour, Output& out) {
  RenderInstance& instance = out.kept[kind].emplace_back();
  // The chunk has to exist before Grow, which indexes it by slot.
  if (out.kept[kind].size() > chunks_[kind].size() * kChunk) chunks_[kind].emplace_back();
  instance.Set(model, colour);
  Grow(kind, out.kept[kind].size() - 1, instance);
}

// Splits `top` into bands at the covered rectangles' v edges, finds the free spans of each band,
// and stretches each span over the bands after it. A 4 by 4 top with its middle 1 to 3 covered
// gives bands 0-1, 1-3 and 3-4 and four pieces: the first band, a strip on each side running to
// the far edge, and the last band. Pieces may overlap one another, as at the corners here.
void FrameGather::CutAway(const Rect& top, const std::vector<Rect>& covered, std::vector<Rect>& out) {
  out.clear();
  std::vector<float> edges{top.v0, top.v1};
  for (const Rect& c : covered) {
    // Clamping drops edges outside the top onto its border, where they merge with the border's
    // own.
    edges.push_back(std::clamp(c.v0, top.v0, top.v1));
    edges.push_back(std::clamp(c.v1, top.v0, top.v1));
  }
  std::sort(edges.begin(), edges.end());
  size_t kept = 0;
  for (const float e : edges)
    if (kept == 0 || e - edges[kept - 1] > kSnap) edges[kept++] = e;
  edges.resize(kept);
  // Fewer than two edges are left when the top itself is no deeper than kSnap.
  if (edges.size() < 2) return;
  // Each band's uncovered spans, band after band.
  const size_t bands = edges.size() - 1;
  // One entry more than there are bands, so the spans of band b run from bandStart[b] up to
  // bandStart[b + 1] for the last band too.
  std::vector<size_t> bandStart(bands + 1, 0);
  std::vector<std::pair<float, float>> spans, cover;
  for (size_t b = 0; b < bands; ++b) {
    bandStart[b] = spans.size();
    // No covered rectangle begins or ends inside a band beyond the snapping distance, so testing
    // the middle decides for the whole band.
    const float middle = 0.5f * (edges[b] + edges[b + 1]);
    cover.clear();
    for (const Rect& c : covered)
      if (c.v0 <= middle && c.v1 >= middle && c.u1 > top.u0 && c.u0 < top.u1) cover.emplace_back(c.u0, c.u1);
    std::sort(cover.begin(), cover.end());
    float cursor = top.u0;
    for (const auto& [u0, u1] : cover) {
      if (u0 - cursor > kSnap) spans.emplace_back(cursor, u0);
      // The larger end is kept because one cover may lie inside another: 1 to 3 and 2 to 2.5 on a
      // top from 0 to 4 leave 0 to 1 and 3 to 4.
      cursor = std::max(cursor, u1);
    }
    if (top.u1 - cursor > kSnap) spans.emplace_back(cursor, top.u1);
  }
  bandStart[bands] = spans.size();
  // Whether a single free span of band b holds the whole of u0 to u1.
  const auto bandHas = [&](size_t b, float u0, float u1) {
    for (size_t i = bandStart[b]; i < bandStart[b + 1]; ++i)
      if (spans[i].first <= u0 + kSnap && spans[i].second >= u1 - kSnap) return true;
    return false;
  };
  // Whether earlier pieces reaching into band b cover u0 to u1 together, even if none does so
  // alone. A gap wider than kSnap means the span still needs a piece.
  const auto alreadyDrawn = [&](size_t b, float u0, float u1) {
    const float middle = 0.5f * (edges[b] + edges[b + 1]);
    cover.clear();
    for (const Rect& r : out)
      if (r.v0 <= middle && r.v1 >= middle) cover.emplace_back(r.u0, r.u1);
    std::sort(cover.begin(), cover.end());
    float cursor = u0;
    for (const auto& [a, z] : cover) {
      if (u1 - cursor <= kSnap) break;
      if (a - cursor > kSnap) return false;
      cursor = std::max(cursor, z);
    }
    return u1 - cursor <= kSnap;
  };
  for (size_t b = 0; b < bands; ++b)
    for (size_t i = bandStart[b]; i < bandStart[b + 1]; ++i) {
      const auto [u0, u1] = spans[i];
      if (alreadyDrawn(b, u0, u1)) continue;
      // The piece reaches on for as long as the next band is free over its full width, which keeps
      // the number of quads down.
      size_t end = b + 1;
      while (end < bands && bandHas(end, u0, u1)) ++end;
      out.push_back({u0, edges[b], u1, edges[end]});
    }
}

// Hides the top of each large box that others lie on and draws only the uncovered parts, as quads.
// Each covered part is kept as a patch for when the box on it leaves its place. It reads the
// instances' models, so every kept item must be written first.
void FrameGather::CutCoveredTops(Output& out) {
  supports_.clear();
  floorPieces_.clear();
  floorPieceIndex_.clear();
  resting_.clear();
  away_.clear();
  // The large upright boxes, and the upright boxes lying on them.
  struct Candidate {
    uint32_t item;
    Upright shape;
    std::vector<Rect> covered;
    std::vector<uint32_t> lying;
  };
  std::vector<Candidate> candidates;
  for (size_t i = 0; i < kept_.size(); ++i) {
    const KeptItem& item = kept_[i];
    Upright shape;
    if (item.kind != kBoxKind || !UprightBox(out.kept[kBoxKind][item.index].model, shape)) continue;
    if (4.0f * shape.halfX * shape.halfZ >= kMinSupportArea)
      candidates.push_back({static_cast<uint32_t>(i), shape, {}, {}});
  }
  if (candidates.empty()) return;
  for (size_t i = 0; i < kept_.size(); ++i) {
    const KeptItem& item = kept_[i];
    Upright box;
    if (item.kind != kBoxKind || !UprightBox(out.kept[kBoxKind][item.index].model, box)) continue;
    for (Candidate& c : candidates) {
      const Upright& s = c.shape;
      // A box lies on a support when its bottom is within 0.001 of the support's top and their
      // sides line up, which lets the covered area be an exact rectangle.
      if (c.item == i || std::fabs(box.bottom - s.top) > 1e-3f || !Aligned(box.axisX, s.axisX)) continue;
      const Vector3 d = box.centre - s.centre;
      const float u = Vector3::Dot(d, s.axisX), v = Vector3::Dot(d, s.axisZ);
      // The box's half sizes measured along the support's axes. A box 2 by 1 turned a quarter has
      // half sizes 1 and 0.5 and covers 0.5 along axisX and 1 along axisZ.
      const float hu = box.halfX * std::fabs(Vector3::Dot(box.axisX, s.axisX)) +
                       box.halfZ * std::fabs(Vector3::Dot(box.axisZ, s.axisX));
      const float hv = box.halfX * std::fabs(Vector3::Dot(box.axisX, s.axisZ)) +
                       box.halfZ * std::fabs(Vector3::Dot(box.axisZ, s.axisZ));
      // Whatever hangs over the support's edge is clipped off. A box beside the support ends up
      // with no width or depth and is dropped by the next test.
      const Rect r{std::max(u - hu, -s.halfX), std::max(v - hv, -s.halfZ), std::min(u + hu, s.halfX),
                   std::min(v + hv, s.halfZ)};
      if (r.u1 - r.u0 <= kSnap || r.v1 - r.v0 <= kSnap) continue;
      c.covered.push_back(r);
      c.lying.push_back(static_cast<uint32_t>(i));
      // The first support that fits takes the box, as an item has room for one `resting` index.
      break;
    }
  }
  std::vector<Rect> parts;
  for (Candidate& c : candidates) {
    if (c.lying.empty()) continue;
    KeptItem& item = kept_[c.item];
    // This reference stays valid while pieces are appended, because they go to the quad list and
    // not to the box list.
    RenderInstance& instance = out.kept[kBoxKind][item.index];
    const Color colour(instance.color[0], instance.color[1], instance.color[2], instance.color[3]);
    CutAway({-c.shape.halfX, -c.shape.halfZ, c.shape.halfX, c.shape.halfZ}, c.covered, parts);
    Support& support = supports_.emplace_back();
    // The pose the pieces were cut for. StoreKept compares against it to tell when the floor has
    // moved and a new cut is needed.
    std::memcpy(support.rest, instance.model, sizeof support.rest);
    support.firstPiece = static_cast<uint32_t>(floorPieces_.size());
    support.pieceCount = static_cast<uint32_t>(parts.size());
    for (const Rect& r : parts) {
      floorPieces_.push_back({QuadOver(c.shape, r)});
      floorPieceIndex_.push_back(static_cast<uint32_t>(out.kept[kQuadKind].size()));
      AppendKept(kQuadKind, floorPieces_.back().model, colour, out);
    }
    item.support = static_cast<int32_t>(supports_.size() - 1);
    instance.params[kHideFacesParam] = static_cast<float>(BoxFaceBit(BoxFace::Top));
    for (size_t k = 0; k < c.lying.size(); ++k) {
      KeptItem& lying = kept_[c.lying[k]];
      Resting& resting = resting_.emplace_back();
      // `lying` and `covered` were filled side by side, so entry k of one belongs to entry k of
      // the other.
      std::memcpy(resting.rest, out.kept[kBoxKind][lying.index].model, sizeof resting.rest);
      resting.patch = QuadOver(c.shape, c.covered[k]);
      // An index into `kept_`, not into `supports_`: Gather uses it to read the floor's current
      // colour.
      resting.support = c.item;
      lying.resting = static_cast<int32_t>(resting_.size() - 1);
    }
  }
}

// Gives every unmoving mesh its slot first, then writes them all, then cuts the covered tops,
// because each step uses what the one before laid out. Figures carry their running state over, so
// a rebuild doesn't restart their steps or triggers.
void FrameGather::Rebuild(Scene& scene, const RenderStyle& style, Output& out) {
  RenderRegistry& registry = RenderRegistry::Of(scene);
  version_ = registry.Version();
  kept_.clear();
  animating_.clear();
  movingMeshes_.clear();
  sprites_.clear();
  oldFigures_.swap(figures_);
  figures_.clear();
  occluders_.clear();
  occluderAreas_.clear();
  occluderTop_ = 0.0f;
  for (auto& list : out.kept) list.clear();
  for (auto& chunks : chunks_) chunks.clear();
  supports_.clear();
  resting_.clear();
  away_.clear();
  const double now = scene.Time().GameTime();
  for (Renderer* r : registry.Renderers()) {
    // Clears the old key, so that a renderer which gets no kept slot this time is passed over when
    // it reports a change.
    r->SetDrawKey(-1);
    if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
      if (RidesOnBody(*mesh)) {
        movingMeshes_.push_back({mesh, InterpolatedPose::Find(mesh->GetTransform())});
        continue;
      }
      const auto kind = static_cast<uint8_t>(mesh->mesh);
      // The list's size before the slot is added below is that slot's index.
      KeptItem item{mesh, AnimatorNear(*mesh), static_cast<uint32_t>(out.kept[kind].size()), kind};
      if (mesh->cutAway && mesh->mesh == PrimitiveMesh::Box) {
        item.occluder = static_cast<int32_t>(occluders_.size());
        occluders_.push_back({static_cast<uint32_t>(kept_.size()), Matrix4x4{}});
        occluderAreas_.emplace_back();
      }
      out.kept[kind].emplace_back();
      if (out.kept[kind].size() > chunks_[kind].size() * kChunk) chunks_[kind].emplace_back();
      r->SetDrawKey(static_cast<int32_t>(kept_.size()));
      kept_.push_back(item);
    } else if (dynamic_cast<SkinnedMeshRenderer*>(r) != nullptr) {
      Figure figure{r, AnimatorNear(*r), InterpolatedPose::Find(r->GetTransform()),
                    InterpolatedPose::RenderPositionOf(r->GetTransform())};
      figure.heading = HeadingOf(InterpolatedPose::RenderRotationOf(r->GetTransform()));
      // Each further figure's clock runs 1.37 seconds ahead of the one before.
      figure.clock = 1.37f * static_cast<float>(figures_.size());  // blinks and breaths out of step
      for (const Figure& old : oldFigures_)
        if (old.renderer == r) figure = old;
      // Looked up again because copying the old figure brought its old pose reference along.
      figure.pose = InterpolatedPose::Find(r->GetTransform());
      figures_.push_back(figure);
    } else if (dynamic_cast<SpriteRenderer*>(r) != nullptr) {
      sprites_.push_back({r, r->sortingOrder, InterpolatedPose::Find(r->GetTransform())});
    }
  }
  // Flat things in sorting order; equal orders keep a stable, pointer-free order by place.
  std::sort(sprites_.begin(), sprites_.end(),
            [](const Sprite& a, const Sprite& b) { return a.order < b.order; });
  // Must be set before the writes below: it keeps MarkWritten from listing every slot one by one.
  out.keptReset = true;
  for (KeptItem& item : kept_) {
    bool moving = false;
    WriteKept(item, now, style, out, moving);
    if (moving) animating_.push_back(static_cast<uint32_t>(&item - kept_.data()));
  }
  CutCoveredTops(out);
  for (int k = 0; k < kMeshKinds; ++k) {
    // A frame rewrites an item at most three times (changed, still moving, cut or made
    // whole again): no growth later.
    out.keptWritten[k].clear();
    out.keptWritten[k].reserve(3 * out.kept[k].size() + 64);
  }
  for (int k = 0; k < kMeshKinds; ++k) {
    out.keptDirtyBegin[k] = 0;
    out.keptDirtyEnd[k] = out.kept[k].size();
  }
}

// Widens the bounds of the slot's chunk. They never shrink before a rebuild, so an item that has
// moved leaves its chunk too large, which may draw more than needed but hides nothing.
void FrameGather::Grow(uint8_t kind, size_t index, const RenderInstance& instance) {
  Box& box = chunks_[kind][index / kChunk];
  const float* m = instance.model;
  // The unit meshes fit in [-0.5, 0.5] across and [-1, 1] up their y axis; a motion
  // lifts and turns a little beyond.
  for (int axis = 0; axis < 3; ++axis) {
    const float extent =
        0.5f * std::fabs(m[axis]) + std::fabs(m[4 + axis]) + 0.5f * std::fabs(m[8 + axis]) + 0.5f;
    const float centre = m[12 + axis];
    (&box.min.x)[axis] = std::min((&box.min.x)[axis], centre - extent);
    (&box.max.x)[axis] = std::max((&box.max.x)[axis], centre + extent);
  }
}

// Tests whole chunks of kept slots against the view and leaves each mesh kind a short list of
// ranges to draw. It has to run after the kept items are written, since they widen the bounds.
void FrameGather::Cull(const Matrix4x4& vp, Output& out) const {
  // The six planes of the view, from the rows of the matrix (each as a, b, c, d).
  float planes[6][4];
  for (int i = 0; i < 3; ++i)
    for (int side = 0; side < 2; ++side) {
      // A point is in view when each of its clip x, y and z lies between -w and w. Adding row i to
      // the last row, or subtracting it, gives a plane that is positive on the inner side.
      const float sign = side == 0 ? 1.0f : -1.0f;
      for (int c = 0; c < 4; ++c) planes[i * 2 + side][c] = vp.At(3, c) + sign * vp.At(i, c);
    }
  const auto visible = [&planes](const Box& b) {
    for (const auto& p : planes) {
      // Takes the box's corner farthest along the plane's inward direction. If even that one is
      // outside, the whole box is.
      const float x = p[0] > 0.0f ? b.max.x : b.min.x, y = p[1] > 0.0f ? b.max.y : b.min.y,
                  z = p[2] > 0.0f ? b.max.z : b.min.z;
      if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.0f) return false;
    }
    return true;
  };
  for (int k = 0; k < kMeshKinds; ++k) {
    auto& ranges = out.keptRanges[k];
    ranges.clear();
    const size_t total = out.kept[k].size();
    for (size_t c = 0; c < chunks_[k].size(); ++c) {
      if (!visible(chunks_[k][c])) continue;
      const size_t first = c * kChunk, count = std::min(kChunk, total - first);
      // After a range that ends with chunk 2, chunk 5 still joins it, while chunk 6 starts a new
      // one. Once kMaxRanges is reached the last range stretches over any gap, which draws extra
      // chunks but drops none.
      if (!ranges.empty() && ranges.back().first + ranges.back().count + 2 * kChunk >= first)
        ranges.back().count = first + count - ranges.back().first;  // a small gap is cheaper drawn
      else if (ranges.size() < kMaxRanges)
        ranges.push_back({first, count});
      else
        ranges.back().count = first + count - ranges.back().first;
    }
  }
}

namespace {

/// The largest radius (pixels) each level draws within the silhouette error: a regular
/// n-gon of radius r strays r (1 - cos(pi / n)) from its circle.
const std::array<float, FrameGather::kFigureLods> kLodRadius = [] {
  // Solves the error formula for the radius. With 8 segments 1 - cos is about 0.076, which allows
  // 13 times the permitted error; 16 segments allow about 52 times, so doubling the segments gives
  // roughly four times the radius.
  std::array<float, FrameGather::kFigureLods> r{};
  for (int lod = 0; lod < FrameGather::kFigureLods; ++lod)
    r[static_cast<size_t>(lod)] = FrameGather::kSilhouetteError /
                                  (1.0f - std::cos(kPi / static_cast<float>(FrameGather::kLodSegments[lod])));
  return r;
}();

}  // namespace

int FrameGather::LodFor(float radiusPixels) {
  // Also catches NaN and the radius of 0 that GatherFigures passes for pieces at or behind the
  // camera. After this the first level whose limit is large enough wins, and the last takes
  // whatever is larger.
  if (!(radiusPixels > kSilhouetteError)) return 0;
  for (int lod = 0; lod < kFigureLods - 1; ++lod)
    if (radiusPixels <= kLodRadius[static_cast<size_t>(lod)]) return lod;
  return kFigureLods - 1;
}

// The kept items are brought up to date first, because culling reads their bounds and the wall
// cuts read the occluders' areas. The per-frame lists are cleared before any of the later steps
// appends to them.
void FrameGather::Gather(Scene& scene, const Camera& camera, const Matrix4x4& viewProjection,
                         const RenderStyle& style, Output& out, float viewportHeight) {
  RenderRegistry& registry = RenderRegistry::Of(scene);
  rewritten_ = 0;
  // Changes made before tracking was on were not reported, so the first call has to rebuild.
  if (!registry.TracksChanges()) {
    registry.SetTrackChanges(true);
    version_ = ~uint64_t{0};
  }
  registry.SetDrawn(true);
  const double now = scene.Time().GameTime();
  out.keptReset = false;
  for (int k = 0; k < kMeshKinds; ++k) {
    // An empty range, with begin above end, from which MarkWritten can take the smaller and the
    // larger index.
    out.keptDirtyBegin[k] = SIZE_MAX;
    out.keptDirtyEnd[k] = 0;
    out.keptWritten[k].clear();
  }
  registry.TakeChanged(changed_);
  // True for an Output that hasn't been used yet; reserving here spares the later frames most of
  // the growth.
  if (out.flat.capacity() == 0) {
    out.flat.reserve(4096);
    for (auto& list : out.moving) list.reserve(256);
    out.floorPatches.reserve(kFloorPatchRoom);  // the floor under every flipping tile of a wave
    for (auto& part : out.figure)
      for (auto& list : part) list.reserve(64);
    for (auto& ranges : out.keptRanges) ranges.reserve(kMaxRanges);
  }
  if (version_ != registry.Version()) {
    Rebuild(scene, style, out);
  } else {
    for (Renderer* r : changed_) {
      const int32_t key = r->DrawKey();
      // A renderer without a slot has key -1. Comparing the renderer itself also rejects a key
      // that now belongs to another item.
      if (key < 0 || static_cast<size_t>(key) >= kept_.size() ||
          kept_[static_cast<size_t>(key)].renderer != r)
        continue;
      bool moving = false;
      WriteKept(kept_[static_cast<size_t>(key)], now, style, out, moving);
      // The search keeps an item from entering the list twice and being written twice each frame.
      if (moving &&
          std::find(animating_.begin(), animating_.end(), static_cast<uint32_t>(key)) == animating_.end())
        animating_.push_back(static_cast<uint32_t>(key));
    }
    for (size_t i = 0; i < animating_.size();) {
      // A motion still to show rests as it was written: nothing to write until its time.
      const Animator* waiting = kept_[animating_[i]].animator;
      if (waiting != nullptr && now < waiting->LastTriggerTime()) {
        ++i;
        continue;
      }
      bool moving = false;
      WriteKept(kept_[animating_[i]], now, style, out, moving);
      if (moving) {
        ++i;
      } else {
        // The last entry takes the place of the finished one, so `i` stays put to visit it. The
        // order of the list has no meaning.
        animating_[i] = animating_.back();
        animating_.pop_back();
      }
    }
  }
  Cull(viewProjection, out);
  for (auto& list : out.moving) list.clear();
  for (auto& part : out.figure)
    for (auto& list : part) list.clear();
  out.flat.clear();
  out.floorPatches.clear();
  for (const MovingMesh& m : movingMeshes_) {
    const Renderer* r = m.renderer;
    const auto kind = static_cast<size_t>(static_cast<const MeshRenderer*>(r)->mesh);
    // An invisible mesh can simply be left out here, because this list is refilled each frame and
    // has no slots to keep.
    if (r->MaterialColor().a <= 0.0f) continue;
    out.moving[kind].emplace_back().Set(DrawnMatrix(r->GetTransform(), m.pose), r->MaterialColor());
  }
  // The floor under boxes away from their places.
  for (const uint32_t entry : away_) {
    const Resting& resting = resting_[entry];
    // Read from the floor box's current instance, so a patch follows when the floor is recoloured.
    const float* c = out.kept[kBoxKind][kept_[resting.support].index].color;
    out.floorPatches.emplace_back().Set(resting.patch, Color(c[0], c[1], c[2], c[3]));
  }
  GatherWallCuts(camera, style, out);
  GatherFigures(now, scene.Time().DeltaTime(), viewProjection, viewportHeight, style, out);
  GatherSprites(style, out);
  GatherParticles(registry.ParticleSystems(), camera, out);
}

// For each figure, measures its movement since the last frame, feeds that and the animator's
// triggers into the channels, poses it, and sorts the pieces by mesh and level of detail. Its
// shadow goes into the flat list.
void FrameGather::GatherFigures(double now, float dt, const Matrix4x4& vp, float viewportHeight,
                                const RenderStyle& style, Output& out) {
  // Pixels across per world unit at depth 1: the projection's vertical scale, half the viewport.
  const float pixelScale =
      0.5f * viewportHeight *
      std::sqrt(vp.At(1, 0) * vp.At(1, 0) + vp.At(1, 1) * vp.At(1, 1) + vp.At(1, 2) * vp.At(1, 2));
  // At 60 frames a second a fifth of the difference is made up each frame. The limit of 1 keeps a
  // long frame from overshooting the measured value.
  const float smoothing = std::min(1.0f, dt * 12.0f);
  for (Figure& f : figures_) {
    const Transform& t = f.renderer->GetTransform();
    const Color colour = f.renderer->MaterialColor();
    const FigureDesc& desc = FigureOf(*f.renderer, style);
    // The tracks are stored by channel index, so those of another description would be applied to
    // the wrong triggers.
    if (f.desc != &desc) {
      f.desc = &desc;
      for (FigureChannelTrack& track : f.tracks) track = {};
    }
    const InterpolatedPose* pose = f.pose.Get();
    const PoseOffset offset = pose != nullptr ? pose->Offset() : PoseOffset{};
    const Vector3 position = offset.Apply(t.Position());
    const Quaternion yaw = offset.Apply(t.Rotation());
    const Vector3 scale = t.LossyScale();
    // The lower limit on the height keeps the division for the run cycle below from failing on a
    // flattened object.
    const float w = std::fabs(scale.x), h = std::max(std::fabs(scale.y), 1e-4f);
    // What the figure measures of itself: its ground speed, run cycles and turning.
    Vector3 step = position - f.lastPosition;
    step.y = 0.0f;
    // A horizontal move of 2 units or more in a single frame counts as no distance at all, so
    // neither speed nor run cycle jumps.
    const float distance = step.Magnitude() < 2.0f ? step.Magnitude() : 0.0f;  // a jump is no run
    f.lastPosition = position;
    const float heading = HeadingOf(yaw);
    float turned = heading - f.heading;
    // Takes the short way round: from 170 to -170 degrees the raw difference is -340, which
    // becomes 20.
    turned -= 360.0f * std::round(turned / 360.0f);
    f.heading = heading;
    // With no time passed there is no rate to measure, so the last speed and turning rate stand.
    if (dt > 0.0f) {
      f.speed += (distance / dt - f.speed) * smoothing;
      f.turn += (turned / dt - f.turn) * smoothing;
    }
    // With a stride of 0.6 and a height of 2, one run cycle covers 1.2 units.
    f.phase += distance / (std::max(desc.stride, 1e-3f) * h);
    float values[kMaxFigureChannels] = {}, ages[kMaxFigureChannels] = {};
    TrackFigureChannels(desc, f.animator, now, f.speed / std::max(style.runSpeed, 0.01f), f.turn, f.tracks,
                        values, ages);
    // Tested only after measuring and tracking, so a hidden figure's triggers and run cycle stay
    // current and it reappears without a jump.
    if (colour.a <= 0.0f) continue;

    FigureFrame frame;
    // The object's position is the middle of its box, so the feet are half a height below it.
    frame.feet = position - Vector3::Up() * (h * 0.5f);
    frame.yaw = yaw;
    frame.height = h;
    frame.phase = f.phase;
    frame.time = now + static_cast<double>(f.clock);
    frame.owner = colour;
    frame.values = values;
    frame.ages = ages;
    pieces_.clear();
    const FigureStance stance = PoseFigure(desc, frame, pieces_);
    for (const FigurePiece& piece : pieces_) {
      const float* m = piece.model.m.data();
      const Vector3 centre{m[12], m[13], m[14]};
      // The longest of the three axes stands for the piece's diameter, so a stretched piece gets
      // the detail its longest side needs.
      const float across = std::sqrt(
          std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                    m[8] * m[8] + m[9] * m[9] + m[10] * m[10]}));
      // The w that the matrix gives the centre, which is its depth in front of the camera. Close
      // to zero or behind, the radius is set to 0 instead of being divided.
      const float depth =
          vp.At(3, 0) * centre.x + vp.At(3, 1) * centre.y + vp.At(3, 2) * centre.z + vp.At(3, 3);
      const float radius = depth > 1e-3f ? 0.5f * across * pixelScale / depth : 0.0f;
      out.figure[static_cast<int>(piece.mesh)][LodFor(radius)].emplace_back().Set(piece.model, piece.color,
                                                                                  piece.rim);
    }
    // The soft shadow on the floor under the body (a fallen one's too).
    const Vector3 under{stance.middle.x, frame.feet.y + style.shadowHeight, stance.middle.z};
    out.flat.emplace_back() = FigureShadow(style, under, w, h, stance.lift);
  }
}

// Replaces occluders that stand in a figure's reach with cut pieces, and makes them whole again
// afterwards. `o.cut` remembers which state the kept slot is in, so the slot is rewritten only
// when that changes.
void FrameGather::GatherWallCuts(const Camera& camera, const RenderStyle& style, Output& out) {
  if (occluders_.empty()) return;
  cutTargets_.clear();
  cutReach_.clear();
  const Vector3 eye = InterpolatedPose::RenderPositionOf(camera.GetTransform());
  // Starts inside out, so that the first reach replaces all four limits.
  WallCut::Area all{1e30f, -1e30f, 1e30f, -1e30f};
  for (const Figure& f : figures_) {
    if (f.renderer->MaterialColor().a <= 0.0f) continue;
    const Transform& t = f.renderer->GetTransform();
    const InterpolatedPose* pose = f.pose.Get();
    const Vector3 centre = pose != nullptr ? pose->Offset().Apply(t.Position()) : t.Position();
    const Vector3 scale = t.LossyScale();
    const float h = std::fabs(scale.y);
    const CutTarget& target = cutTargets_.emplace_back(CutTarget{
        centre - Vector3::Up() * (0.5f * h), h, 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z))});
    const WallCut::Area& reach =
        cutReach_.emplace_back(WallCut::Reach(target, eye, occluderTop_, style.wallCut));
    all = {std::min(all.minX, reach.minX), std::max(all.maxX, reach.maxX), std::min(all.minZ, reach.minZ),
           std::max(all.maxZ, reach.maxZ)};
  }
  std::array<Matrix4x4, WallCut::kMaxPieces>& pieces = cutPieces_;
  const bool anyone = !cutTargets_.empty();
  for (size_t i = 0; i < occluderAreas_.size(); ++i) {
    OccluderArea& o = occluderAreas_[i];
    const WallCut::Area& a = o.area;
    const bool near = anyone && all.Overlaps(a.minX, a.maxX, a.minZ, a.maxZ);
    // A box that was cut earlier has to be visited even when nobody is near now, or it would stay
    // hidden.
    if (!near && !o.cut) continue;  // most of them, most of the time
    const Occluder& occluder = occluders_[i];
    const KeptItem& item = kept_[occluder.item];
    const Color& colour = item.renderer->MaterialColor();
    WallCut::Result result;
    if (near && colour.a > 0.0f) {
      // `all` is one rectangle around every reach and may take in boxes that no single reach
      // touches, so each reach is tried before the costlier cut.
      bool reached = false;
      for (const WallCut::Area& reach : cutReach_)
        reached = reached || reach.Overlaps(a.minX, a.maxX, a.minZ, a.maxZ);
      if (reached) result = WallCut::Cut(occluder.model, eye, cutTargets_, style.wallCut, pieces);
    }
    if (result.cut) {
      // The pieces join the moving list because they change with the eye and the figures each
      // frame.
      for (size_t p = 0; p < result.pieces; ++p) out.moving[item.kind].emplace_back().Set(pieces[p], colour);
      // The whole box is hidden only on the first frame of a cut. From then on the flag makes
      // WriteKept leave it hidden as well.
      if (!o.cut) {
        o.cut = true;
        StoreKept(item, Zero(), colour, out);
      }
    } else if (o.cut) {
      o.cut = false;
      // The stored model was kept current by WriteKept during the cut, so the box returns where it
      // stands now.
      StoreKept(item, occluder.model, colour, out);
    }
  }
}

// Appends in the order Rebuild sorted them, after the figures' shadows and before the particles.
void FrameGather::GatherSprites(const RenderStyle& style, Output& out) {
  for (const Sprite& s : sprites_) {
    const auto& sprite = static_cast<const SpriteRenderer&>(*s.renderer);
    Color c = sprite.color;
    const Color& m = sprite.MaterialColor();
    c = Color(c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a);
    if (c.a <= 0.0f) continue;
    out.flat.emplace_back().Set(DrawnMatrix(sprite.GetTransform(), s.pose), c, 0.0f,
                                SpriteShapeOf(sprite, style));
  }
}

// Draws each particle as a disc turned to the camera: the quad's sides follow the camera's right
// and up, and its normal points back against the view direction.
void FrameGather::GatherParticles(const std::vector<ParticleSystem*>& systems, const Camera& camera,
                                  Output& out) {
  const Transform& eye = camera.GetTransform();
  const Vector3 right = eye.Right(), up = eye.Up(), toward = -eye.Forward();
  for (const ParticleSystem* system : systems) {
    for (const Particle& p : system->Particles()) {
      // A lifetime of zero or less counts as fully used up, which makes the particle transparent
      // and skips it below.
      const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      // Over its life a particle shrinks to 0.6 of its size while fading to nothing; halfway it
      // has 0.8 of its size and half its alpha.
      const float size = p.size * (1.0f - 0.4f * life);
      Color c = p.color;
      c.a *= 1.0f - life;
      if (c.a <= 0.0f || size <= 0.0f) continue;
      out.flat.emplace_back().Set(Matrix4x4::FromColumns(right * size, toward, up * size, p.position), c,
                                  0.0f, static_cast<float>(SpriteShape::Disc));
    }
  }
}

}  // namespace engine
