/*
 * Seeds the markup parser with the label's own colour, size and style, which tags then override or
 * add to.
 */
#include "platform/ui/text.h"

namespace engine {

std::vector<RichTextRun> RichText::Runs() const {
  RichTextStyle base;
  base.color = color;
  base.size = static_cast<float>(fontSize);
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  return RichTextMarkup::Parse(text, base);
}

}  // namespace engine
