/*
 * Collects textured and shaded triangles as one vertex array and one index array. The public Add
 * functions note the current vertex count, append their vertices through Push, and then append
 * indices counted from that number. Since both arrays only grow until Clear, the order of calls is
 * the drawing order. Clip rect and mode travel in the vertices themselves, so shapes, glyphs and
 * sprites can follow one another in the same buffers.
 */
#include "platform/render/ui/ui_draw_list.h"

#include <cmath>

namespace engine {
namespace {

// Clamping comes first so that a value outside 0..1 cannot spill into a neighbouring channel once
// Pack shifts it. Rounds to nearest: 0.5 gives 127.5, stored as 128.
uint32_t Channel(float v) {
  return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

}  // namespace

// Opaque red (1, 0, 0, 1) packs to 0xFF0000FF: alpha in the highest byte, red in the lowest.
uint32_t UiDrawList::Pack(const Color& c) {
  return Channel(c.r) | (Channel(c.g) << 8) | (Channel(c.b) << 16) | (Channel(c.a) << 24);
}

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
}

void UiDrawList::Reserve(size_t quads) {
  vertices_.reserve(quads * 4);
  indices_.reserve(quads * 6);
}

// The returned reference lasts only until the next Push, which may reallocate the array; callers
// fill in their fields before pushing again. Fields they leave alone stay 0.
UiVertex& UiDrawList::Push(const UiClipPoint& p, const UiClipRect& clip, UiDrawMode mode) {
  UiVertex& v = vertices_.emplace_back();
  v = UiVertex{p.x,
               p.y,
               p.z,
               p.w,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               {clip.x0, clip.y0, clip.x1, clip.y1},
               static_cast<float>(mode),
               0};
  return v;
}

// With first = 8 this adds 8, 9, 10 and 8, 10, 11: two triangles sharing the diagonal from corner
// 0 to corner 2.
void UiDrawList::QuadIndices(uint32_t first) {
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(first + i);
}

void UiDrawList::AddShape(const UiClipPoint (&corners)[4], Vector2 localMin, Vector2 localMax,
                          const UiShape& shape, const Color& color, const UiClipRect& clip) {
  const Vector2 local[4] = {localMin, {localMin.x, localMax.y}, localMax, {localMax.x, localMin.y}};
  QuadIndices(PushShape(corners, local, shape, color, clip));
}

// Reads local[i] for each point without a check, so local must be at least as long as points.
uint32_t UiDrawList::PushShape(std::span<const UiClipPoint> points, std::span<const Vector2> local,
                               const UiShape& shape, const Color& color, const UiClipRect& clip) {
  const auto first = static_cast<uint32_t>(vertices_.size());
  const uint32_t packed = Pack(color);
  for (size_t i = 0; i < points.size(); ++i) {
    UiVertex& v = Push(points[i], clip, UiDrawMode::Shape);
    v.u = local[i].x;
    v.v = local[i].y;
    v.color = packed;
    v.a0 = shape.halfWidth;
    v.a1 = shape.halfHeight;
    v.a2 = shape.radius;
    v.a3 = shape.softness;
    v.ring = shape.ring;
  }
  return first;
}

void UiDrawList::AddShapeFan(std::span<const UiClipPoint> points, std::span<const Vector2> local,
                             const UiShape& shape, const Color& color, const UiClipRect& clip) {
  if (points.size() < 3 || local.size() != points.size()) return;
  const uint32_t first = PushShape(points, local, shape, color, clip);
  // n points make n - 2 triangles around the first: five points give (0, 1, 2), (0, 2, 3) and (0,
  // 3, 4), offset by first.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices_.push_back(first);
    indices_.push_back(first + i);
    indices_.push_back(first + i + 1);
  }
}

void UiDrawList::AddGlyph(const UiClipPoint (&corners)[4], float u0, float v0, float u1, float v1,
                          const UiGlyphLook& look, const UiClipRect& clip) {
  // Atlas rows run down: the quad's top edge (corners 1 and 2) takes v0.
  const float us[4] = {u0, u0, u1, u1};
  const float vs[4] = {v1, v0, v0, v1};
  const auto first = static_cast<uint32_t>(vertices_.size());
  const uint32_t fill = Pack(look.color);
  const uint32_t outline = Pack(look.outlineColor);
  for (int i = 0; i < 4; ++i) {
    UiVertex& v = Push(corners[i], clip, UiDrawMode::Glyph);
    v.u = us[i];
    v.v = vs[i];
    v.color = fill;
    v.color2 = outline;
    v.a0 = look.fillEdge;
    v.a1 = look.outlineEdge;
  }
  QuadIndices(first);
}

void UiDrawList::AddSprite(const UiClipPoint (&corners)[4], float u0, float v0, float u1, float v1,
                           const Color& color, const UiClipRect& clip) {
  const float us[4] = {u0, u0, u1, u1};
  const float vs[4] = {v1, v0, v0, v1};
  const auto first = static_cast<uint32_t>(vertices_.size());
  const uint32_t packed = Pack(color);
  for (int i = 0; i < 4; ++i) {
    UiVertex& v = Push(corners[i], clip, UiDrawMode::Sprite);
    v.u = us[i];
    v.v = vs[i];
    v.color = packed;
  }
  QuadIndices(first);
}

}  // namespace engine
