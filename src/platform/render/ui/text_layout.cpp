/*
 * Turns styled runs of text into positioned glyph quads inside a box. Build shapes the text once
 * at the base size, then breaks it into lines, shrinking the common scale and breaking again while
 * best fit is on and the text does not fit, and last places the glyphs by alignment. Shaped
 * advances stay unscaled; RunScale brings them to the current size, which is why a new scale needs
 * no new shaping. One HarfBuzz buffer serves all segments.
 */
#include "platform/render/ui/text_layout.h"

#include <hb.h>

#include <algorithm>

#include "platform/render/ui/font_face.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/utf8.h"

namespace engine {
namespace {

constexpr float kBase = static_cast<float>(FontSet::kBaseSize);
constexpr float kFitEpsilon = 0.01f;
constexpr float kShrinkStep = 0.92f;
constexpr int kMaxFitSteps = 60;

bool IsDigit(char32_t cp) {
  return cp >= U'0' && cp <= U'9';
}

/// Scripts written without spaces: a line may break between any two characters.
bool BreaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

}  // namespace

TextLayout::TextLayout() : buffer_(hb_buffer_create()) {}

TextLayout::~TextLayout() {
  hb_buffer_destroy(buffer_);
}

// A run of size 24 at scale 0.92 gives 24 / 48 * 0.92 = 0.46.
float TextLayout::RunScale(int run) const {
  return runs_[static_cast<size_t>(run)].size / kBase * scale_;
}

void TextLayout::ShapeSegment(std::string_view text, size_t begin, size_t end, int face, int run,
                              const FontSet& fonts) {
  if (end <= begin) return;
  const FontFace& f = fonts.Face(face);
  hb_buffer_clear_contents(buffer_);
  // The whole text is passed with a range, so HarfBuzz can see the neighbouring characters and its
  // cluster values are byte offsets into the full text, as the decoding below needs.
  hb_buffer_add_utf8(buffer_, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                     static_cast<int>(end - begin));
  hb_buffer_guess_segment_properties(buffer_);
  hb_shape(f.shaper, buffer_, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, nullptr);
  for (unsigned i = 0; i < count; ++i) {
    size_t at = info[i].cluster;
    const char32_t cp = utf8::Next(text, at);
    Shaped s;
    s.face = face;
    s.glyph = info[i].codepoint;
    s.advance = pos[i].x_advance / 64.0f;
    s.xOffset = pos[i].x_offset / 64.0f;
    s.yOffset = pos[i].y_offset / 64.0f;
    s.run = run;
    s.space = utf8::IsBlank(cp);
    s.breakAfter = (s.space && !utf8::IsNoBreakSpace(cp)) || cp == U'-' || BreaksAnywhere(cp);
    // Digits share one width, so a changing number does not shift. With a widest digit of 30, a
    // digit of 22 moves right by 4 and advances 30.
    if (IsDigit(cp) && f.tabularAdvance > 0) {
      s.xOffset += (f.tabularAdvance - s.advance) * 0.5f;
      s.advance = f.tabularAdvance;
    }
    shaped_.push_back(s);
  }
}

void TextLayout::Shape(std::span<const TextStyleRun> runs, const FontSet& fonts) {
  shaped_.clear();
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string_view text = runs[r].text;
    const int run = static_cast<int>(r);
    // At -1 no face is chosen yet and the open segment is empty, so ShapeSegment returns before it
    // uses the face 0 passed in its place.
    int face = -1;
    size_t segment = 0;
    for (size_t pos = 0; pos < text.size();) {
      const size_t at = pos;
      const char32_t cp = utf8::Next(text, pos);
      if (cp == U'\n') {
        ShapeSegment(text, segment, at, std::max(face, 0), run, fonts);
        Shaped newline;
        newline.run = run;
        newline.newline = true;
        shaped_.push_back(newline);
        segment = pos;
        continue;
      }
      // Spaces stay with the face around them when it has them (their advance is that
      // face's); an unknown character shows the main font's box.
      if (utf8::IsBlank(cp) && face >= 0 && (cp < 0x20 || fonts.HasGlyph(face, cp))) continue;
      const int wanted = std::max(fonts.FaceFor(cp), 0);
      if (face >= 0 && wanted != face) {
        ShapeSegment(text, segment, at, face, run, fonts);
        segment = at;
      }
      face = wanted;
    }
    ShapeSegment(text, segment, text.size(), std::max(face, 0), run, fonts);
  }
}

void TextLayout::BreakLines(float width, bool wrap, bool breakWords) {
  lines_.clear();
  // Blanks at the end do not count towards the width, so centred and right-aligned lines sit by
  // their visible text, yet they do count for the line's size.
  const auto finish = [&](size_t begin, size_t end) {
    Line line{begin, end, 0.0f, 0.0f};
    size_t visibleEnd = end;
    while (visibleEnd > begin && shaped_[visibleEnd - 1].space) --visibleEnd;
    for (size_t i = begin; i < visibleEnd; ++i) line.width += shaped_[i].advance * RunScale(shaped_[i].run);
    for (size_t i = begin; i < end; ++i) line.size = std::max(line.size, runs_[shaped_[i].run].size);
    // An empty line takes the size of the newline that ends it, or of the last element when the
    // text ends in a newline.
    if (line.size == 0 && !runs_.empty()) {
      const size_t at = std::min(begin, shaped_.empty() ? size_t{0} : shaped_.size() - 1);
      line.size = shaped_.empty() ? runs_.front().size : runs_[shaped_[at].run].size;
    }
    lines_.push_back(line);
  };
  size_t begin = 0;
  size_t lastBreak = SIZE_MAX;
  float x = 0.0f;
  for (size_t i = 0; i < shaped_.size(); ++i) {
    const Shaped& s = shaped_[i];
    if (s.newline) {
      finish(begin, i);
      begin = i + 1;
      lastBreak = SIZE_MAX;
      x = 0.0f;
      continue;
    }
    const float advance = s.advance * RunScale(s.run);
    // A blank may hang past the edge, and i > begin leaves at least one glyph on a line, so a very
    // narrow box cannot loop on empty lines. With no break point and word breaking off, the line
    // overflows, which Build sees as not fitting.
    if (wrap && !s.space && i > begin && x + advance > width + kFitEpsilon &&
        (lastBreak != SIZE_MAX || breakWords)) {
      // With advances of 10 and a width of 45, "ab cde" breaks at d: the first line keeps "ab ", c
      // is carried over, and x restarts at 10.
      const size_t cut = lastBreak != SIZE_MAX ? lastBreak + 1 : i;
      finish(begin, cut);
      begin = cut;
      while (begin < i && shaped_[begin].space) ++begin;
      x = 0.0f;
      for (size_t k = begin; k < i; ++k) x += shaped_[k].advance * RunScale(shaped_[k].run);
      lastBreak = SIZE_MAX;
    }
    x += advance;
    if (s.breakAfter) lastBreak = i;
  }
  finish(begin, shaped_.size());
}

float TextLayout::TotalHeight(const FontSet& fonts, float lineSpacing) const {
  float h = 0.0f;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const float s = lines_[i].size / kBase * scale_;
    // With ascender 40, descender -10 and line height 56, two lines at the base size and spacing 1
    // take 50 + 56 = 106.
    h += i == 0 ? (fonts.Ascender() - fonts.Descender()) * s : fonts.LineHeight() * s * lineSpacing;
  }
  return h;
}

float TextLayout::MaxLineWidth() const {
  float w = 0.0f;
  for (const Line& line : lines_) w = std::max(w, line.width);
  return w;
}

void TextLayout::Build(std::span<const TextStyleRun> runs, const TextSettings& settings, const FontSet& fonts,
                       GlyphAtlas& atlas) {
  runs_ = runs;
  glyphs_.clear();
  lines_.clear();
  scale_ = 1.0f;
  extent_ = {};
  if (runs.empty() || fonts.FaceCount() == 0) return;
  Shape(runs, fonts);
  float maxSize = 0.0f;
  for (const TextStyleRun& r : runs) maxSize = std::max(maxSize, r.size);
  // A minimum of 12 with a largest size of 40 gives 0.3; the cap at 1 keeps a larger minimum from
  // enlarging the text.
  const float floor = maxSize > 0.0f ? std::min(1.0f, settings.minSize / maxSize) : 1.0f;
  for (int step = 0; step < kMaxFitSteps; ++step) {
    // Best fit would rather shrink a long word than cut it; at the smallest size it must.
    const bool atFloor = scale_ <= floor;
    BreakLines(settings.size.x, settings.wrap, !settings.bestFit || atFloor);
    const bool fits = TotalHeight(fonts, settings.lineSpacing) <= settings.size.y + kFitEpsilon &&
                      MaxLineWidth() <= settings.size.x + kFitEpsilon;
    if (fits || !settings.bestFit || maxSize <= 0.0f || atFloor) break;
    scale_ = std::max(scale_ * kShrinkStep, floor);
  }
  Place(settings, fonts, atlas);
}

void TextLayout::Place(const TextSettings& settings, const FontSet& fonts, GlyphAtlas& atlas) {
  const float height = TotalHeight(fonts, settings.lineSpacing);
  extent_ = {MaxLineWidth(), height};
  const int a = static_cast<int>(settings.alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  // Here y grows upwards from the box's bottom edge: in a box 100 high, text 40 high in the middle
  // row starts at 70.
  float top = row == 0 ? settings.size.y : row == 1 ? (settings.size.y + height) * 0.5f : height;
  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    const float ls = line.size / kBase * scale_;
    // Together with the step down by the glyph height below, this lowers a later line by line
    // height times spacing, the same sum TotalHeight uses.
    if (li > 0)
      top -= (fonts.LineHeight() * settings.lineSpacing - (fonts.Ascender() - fonts.Descender())) * ls;
    const float baseline = top - fonts.Ascender() * ls;
    top -= (fonts.Ascender() - fonts.Descender()) * ls;
    float x = column == 0   ? 0.0f
              : column == 1 ? (settings.size.x - line.width) * 0.5f
                            : settings.size.x - line.width;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Shaped& s = shaped_[i];
      const TextStyleRun& run = runs_[static_cast<size_t>(s.run)];
      const float gs = RunScale(s.run);
      if (!s.space && !s.newline) {
        const AtlasGlyph& g = atlas.Find(s.face, s.glyph);
        if (g.width > 0) {
          LaidGlyph out;
          out.x0 = x + (s.xOffset + g.left) * gs;
          out.x1 = out.x0 + g.width * gs;
          out.y1 = baseline + (s.yOffset + g.top) * gs;
          out.y0 = out.y1 - g.height * gs;
          // Texture v runs down while y runs up, so v0 belongs to the top edge y1.
          out.u0 = g.u0;
          out.v0 = g.v0;
          out.u1 = g.u1;
          out.v1 = g.v1;
          out.color = run.color;
          out.size = run.size * scale_;
          out.bold = run.bold;
          out.italic = run.italic;
          glyphs_.push_back(out);
        }
      }
      x += s.advance * gs;
    }
  }
}

}  // namespace engine
