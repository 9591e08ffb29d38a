#pragma once
// TextLayout: a text shaped, broken into lines and placed in a rectangle.
//
//   Build(runs, settings, fonts, atlas)   lays out styled runs (one for a plain label)
//   Glyphs()                              the glyph quads, in rect space: origin at the
//                                         rect's lower-left corner, y up, design units
//   Scale()                               the size factor best fit chose (1: none)
//
// Shaping goes through HarfBuzz face by face: each character is drawn by the first
// font of the set that has it, so mixed scripts work. Digits are tabular (every digit
// takes the widest digit's advance) so counting numbers do not jitter. Lines break at
// spaces (not no-break ones), after hyphens, between CJK characters, at '\n', and
// inside a word too long for a line (with best fit, only once the text is as small as
// it may get). Best fit shrinks the whole text until it fits the rect (down to the
// minimum size); what still does not fit is clipped by the drawing, never drawn
// outside the rect. A layout keeps its storage between builds: rebuilding a text of
// the same length allocates nothing.

#include <span>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/ui/glyph_atlas.h"
#include "platform/ui/text.h"

typedef struct hb_buffer_t hb_buffer_t;

namespace engine {

class FontSet;

struct TextStyleRun {
  std::string_view text;  ///< UTF-8, valid while Build runs
  Color color = Color::White();
  float size = 14.0f;  ///< design units
  bool bold = false;
  bool italic = false;
};

struct TextSettings {
  Vector2 size;  ///< the rect, design units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = true;
  float minSize = 10.0f;
  float lineSpacing = 1.0f;
};

struct LaidGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< quad in rect space (distance-field padding included)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  Color color;
  float size = 0;  ///< the size drawn at (after best fit), design units
  bool bold = false;
  bool italic = false;
};

class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  void Build(std::span<const TextStyleRun> runs, const TextSettings& settings, const FontSet& fonts,
             GlyphAtlas& atlas);
  const std::vector<LaidGlyph>& Glyphs() const { return glyphs_; }
  float Scale() const { return scale_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  /// The laid-out text's extent (widest line, total height) in design units.
  Vector2 Extent() const { return extent_; }

 private:
  struct Shaped {
    int face = 0;
    uint32_t glyph = 0;
    float advance = 0, xOffset = 0, yOffset = 0;  ///< base pixels
    int run = 0;
    bool space = false, newline = false, breakAfter = false;
  };
  struct Line {
    size_t begin = 0, end = 0;  ///< shaped glyphs [begin, end)
    float width = 0, size = 0;
  };

  void Shape(std::span<const TextStyleRun> runs, const FontSet& fonts);
  void ShapeSegment(std::string_view text, size_t begin, size_t end, int face, int run, const FontSet& fonts);
  float RunScale(int run) const;
  void BreakLines(float width, bool wrap, bool breakWords);
  float TotalHeight(const FontSet& fonts, float lineSpacing) const;
  float MaxLineWidth() const;
  void Place(const TextSettings& settings, const FontSet& fonts, GlyphAtlas& atlas);

  std::span<const TextStyleRun> runs_;
  std::vector<Shaped> shaped_;
  std::vector<Line> lines_;
  std::vector<LaidGlyph> glyphs_;
  hb_buffer_t* buffer_ = nullptr;
  float scale_ = 1.0f;
  Vector2 extent_;
};

}  // namespace engine
