#pragma once
// UiDrawList: what the user interface draws in one frame, as indexed triangles ready
// for the GPU, in drawing order (later on top).
//
//   AddShape(corners, shape, color, clip)     a quad shaded as a rounded rectangle
//   AddShapeFan(points, shape, color, clip)   a triangle fan (radial fills) shaded alike
//   AddGlyph(corners, uv, glyph, clip)        a distance-field glyph
//   AddSprite(corners, uv, color, clip)       a picture from the sprite atlas
//
// Corners are clip-space positions (x, y, z, w), lower-left first and counter-clockwise;
// shapes carry their position in the shape's own units (its centre at 0) so that the
// shader cuts the rounded corners, rings and soft shadows at any scale or angle. Clip
// rects are window pixels: nothing of an entry is drawn outside its clip rect.
// Clear() keeps the storage, so a frame like the last one allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace engine {

/// Window pixels, GL convention (origin at the lower-left corner).
struct UiClipRect {
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  bool Contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct UiClipPoint {
  float x = 0, y = 0, z = 0, w = 1;
};

/// A rounded rectangle in its own units: half size, corner radius, edge softness
/// (0: anti-aliased only), ring thickness (0: filled).
struct UiShape {
  float halfWidth = 0, halfHeight = 0, radius = 0, softness = 0, ring = 0;
};

enum class UiDrawMode : uint8_t { Shape = 0, Glyph = 1, Sprite = 2 };

struct UiVertex {
  float x, y, z, w;
  float u, v;            ///< shapes: own units from the centre; glyphs and sprites: atlas coordinates
  uint32_t color;        ///< RGBA8 (red in the lowest byte)
  uint32_t color2;       ///< glyphs: the outline colour
  float a0, a1, a2, a3;  ///< shapes: half size, radius, softness; glyphs: fill and outline thresholds
  float clip[4];
  float mode, ring;
};

/// A distance-field glyph's look: thresholds in 0..1 of the field (0.5 is the outline
/// of the glyph as designed; lower is bolder).
struct UiGlyphLook {
  Color color;
  Color outlineColor = Color::Clear();
  float fillEdge = 0.5f;
  float outlineEdge = 0.5f;  ///< equal to fillEdge: no outline
};

class UiDrawList {
 public:
  void Clear();
  void Reserve(size_t quads);

  void AddShape(const UiClipPoint (&corners)[4], Vector2 localMin, Vector2 localMax, const UiShape& shape,
                const Color& color, const UiClipRect& clip);
  /// points[0] is the fan's centre; `local` holds each point in the shape's units.
  void AddShapeFan(std::span<const UiClipPoint> points, std::span<const Vector2> local, const UiShape& shape,
                   const Color& color, const UiClipRect& clip);
  void AddGlyph(const UiClipPoint (&corners)[4], float u0, float v0, float u1, float v1,
                const UiGlyphLook& look, const UiClipRect& clip);
  void AddSprite(const UiClipPoint (&corners)[4], float u0, float v0, float u1, float v1, const Color& color,
                 const UiClipRect& clip);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  bool Empty() const { return indices_.empty(); }

  static uint32_t Pack(const Color& c);

 private:
  UiVertex& Push(const UiClipPoint& p, const UiClipRect& clip, UiDrawMode mode);
  void QuadIndices(uint32_t first);
  /// The vertices of a shaded shape (a quad's corners or a fan's points); returns the first.
  uint32_t PushShape(std::span<const UiClipPoint> points, std::span<const Vector2> local,
                     const UiShape& shape, const Color& color, const UiClipRect& clip);

  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
