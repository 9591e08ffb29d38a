#pragma once
// The markup of rich-text labels, parsed into styled runs.
//
//   <b> </b>  <i> </i>  <u> </u>  <s> </s>     bold, italic, underline, strike-through
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name> </color>   names: black, blue, green,
//                                               orange, purple, red, white, yellow;
//                                               the value may be quoted
//   <size=40> <size=150%> <size=+4> <size=-4> </size>   absolute, relative or offset size
//   <alpha=#80>                                 opacity from here on (two hex digits)
//   <br>                                        a line break
//   <noparse> ... </noparse>                    markup inside is shown as text
//
// Tag names are case-insensitive. A tag that is unknown or malformed, or a '<'
// without its '>', stays in the text as written, so a typo shows instead of
// swallowing text. A closing tag with nothing open is dropped.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace engine {

struct RichTextStyle {
  Color color = Color::White();
  float size = 14.0f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  constexpr bool operator==(const RichTextStyle&) const = default;
};

struct RichTextRun {
  std::string text;
  RichTextStyle style;
};

namespace RichTextMarkup {
/// The runs of `markup`, styled from `base`; neighbouring runs always differ in style.
std::vector<RichTextRun> Parse(std::string_view markup, const RichTextStyle& base = {});
/// `markup` without its tags (line breaks from <br> included).
std::string PlainText(std::string_view markup);
}  // namespace RichTextMarkup

}  // namespace engine
