#pragma once
// Labels: a text drawn in its rect.
//
//   TextLabel   what every label has: text, fontSize (pixels), alignment, fontStyle, color,
//               and how it fits its rect:
//                 horizontalOverflow   Wrap breaks lines at the rect's width; Overflow
//                                      keeps each line whole
//                 resizeTextForBestFit shrinks the text (down to resizeTextMinSize) until
//                                      it fits the rect; whatever still does not fit is
//                                      cut at the rect's edges, never drawn outside it
//                 lineSpacing          a factor of the font's line height
//                 outlineWidth, outlineColor   a dark rim around the glyphs, design
//                                      units (4-6 keeps white text readable over the arena)
//               Digits are tabular: a counting number does not jitter.
//   Text        a plain label: the text is drawn exactly as it stands
//   RichText    a label whose text carries markup (<b>, <i>, <u>, <s>, <color=#ff0000>,
//               <size=40>, <alpha=#80>, <br>, <noparse>); PlainText() gives the text
//               without the markup, Runs() the styled pieces a renderer draws
//               (see rich_text_markup.h)
//
// Game code that must not care which kind a screen uses writes through a toolkit
// TextWrapper.

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text_markup.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };

class TextLabel : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  bool resizeTextForBestFit = true;
  int resizeTextMinSize = 10;
  float lineSpacing = 1.0f;
  float outlineWidth = 0.0f;
  Color outlineColor{0.07f, 0.08f, 0.16f, 1.0f};

 protected:
  TextLabel() = default;
  TextLabel(const TextLabel& other) = default;
};

class Text : public TextLabel {
  ENGINE_COMPONENT(Text)

 public:
  Text() = default;
  Text(const Text& other) = default;
};

class RichText : public TextLabel {
  ENGINE_COMPONENT(RichText)

 public:
  RichText() = default;
  RichText(const RichText& other) = default;

  /// The text with its markup taken out.
  std::string PlainText() const { return RichTextMarkup::PlainText(text); }
  /// The styled runs of the text, starting from the label's own colour, size and style.
  std::vector<RichTextRun> Runs() const;
};

}  // namespace engine
