/*
 * Turns markup into styled runs in a single left-to-right pass, and derives the plain text from
 * those same runs. The parser cuts the input at each '<'; a recognised tag changes the open-style
 * state, and everything else is appended with the style that state gives at that moment. The value
 * parsers return nullopt for a malformed value, which makes the tag be refused and shown as text.
 * No tree is built, so tags of different kinds may overlap and need not be closed.
 */
#include "platform/ui/rich_text_markup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/core/float_text.h"

namespace engine {
namespace {

// Keeps the length unchanged, so an offset found in the lowered copy is valid in the source too.
// The cast is needed because tolower is undefined for negative char values, which bytes above 127
// can be.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<Color> ParseColor(std::string_view value) {
  const std::string v = Lower(Unquote(value));
  static constexpr struct {
    const char* name;
    Color color;
  } kNamed[] = {{"black", {0, 0, 0, 1}},
                {"blue", {0, 0, 1, 1}},
                {"green", {0, 1, 0, 1}},
                {"orange", {1, 0.5f, 0, 1}},
                {"purple", {0.627f, 0.125f, 0.941f, 1}},
                {"red", {1, 0, 0, 1}},
                {"white", {1, 1, 1, 1}},
                {"yellow", {1, 1, 0, 1}}};
  for (const auto& n : kNamed)
    if (v == n.name) return n.color;
  if (v.empty() || v[0] != '#') return std::nullopt;
  std::string hex = v;
  // "#f80" becomes "#ff8800" here; other lengths go to FromHex as they are.
  if (hex.size() == 4 || hex.size() == 5) {  // #RGB, #RGBA: each digit doubled
    std::string wide = "#";
    for (size_t i = 1; i < hex.size(); ++i) wide += std::string(2, hex[i]);
    hex = wide;
  }
  Color c;
  if (!Color::FromHex(hex.c_str(), c)) return std::nullopt;
  return c;
}

std::optional<float> ParseNumber(std::string_view v) {
  return ParseFloat(v);
}

// `current` is the size in force where the tag stands, so nested tags compound: from 20, two
// nested <size=150%> give 30, then 45. A leading sign always means an offset: "-4" at 40 gives 36.
std::optional<float> ParseSize(std::string_view value, float current) {
  std::string_view v = Unquote(value);
  if (v.empty()) return std::nullopt;
  if (v.back() == '%') {
    const auto pct = ParseNumber(v.substr(0, v.size() - 1));
    return pct ? std::optional<float>(current * *pct / 100.0f) : std::nullopt;
  }
  if (v.front() == '+' || v.front() == '-') {
    const auto delta = ParseNumber(v.substr(1));
    if (!delta) return std::nullopt;
    return current + (v.front() == '+' ? *delta : -*delta);
  }
  return ParseNumber(v);
}

std::optional<float> ParseAlpha(std::string_view value) {
  const std::string_view v = Unquote(value);
  if (v.size() != 3 || v[0] != '#') return std::nullopt;
  unsigned int byte = 0;
  const auto [end, ec] = std::from_chars(v.data() + 1, v.data() + 3, byte, 16);
  // The end check refuses half-valid input: "#8g" stops after one digit and is not an alpha. "#80"
  // gives 128 / 255, about 0.5.
  if (ec != std::errc() || end != v.data() + 3) return std::nullopt;
  return static_cast<float>(byte) / 255.0f;
}

// Holds the state of one parse. Run moves the runs out, so use a fresh Parser for each text.
class Parser {
 public:
  explicit Parser(const RichTextStyle& base) : base_(base) {}

  std::vector<RichTextRun> Run(std::string_view markup) {
    size_t i = 0;
    while (i < markup.size()) {
      if (noparse_) {
        i = SkipNoparse(markup, i);
        continue;
      }
      // Searching from i + 1 ensures progress: the text step below always consumes at least one
      // character, even when it starts on a refused '<'.
      const size_t nextOpen = markup.find('<', i + 1);
      if (markup[i] == '<') {
        const size_t close = markup.find('>', i + 1);
        // A '>' beyond the next '<' does not belong to this tag. In "a < b <i>c</i>" the piece "<
        // b " is kept as text and <i> still works.
        if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
            ApplyTag(markup.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // Plain text (or a '<' that opens no tag) up to the next '<'.
      const size_t end = nextOpen == std::string_view::npos ? markup.size() : nextOpen;
      Append(markup.substr(i, end - i));
      i = end;
    }
    return std::move(runs_);
  }

 private:
  size_t SkipNoparse(std::string_view markup, size_t i) {
    const std::string lower = Lower(markup.substr(i));
    const size_t end = lower.find("</noparse>");
    if (end == std::string::npos) {
      Append(markup.substr(i));
      return markup.size();
    }
    Append(markup.substr(i, end));
    noparse_ = false;
    // 10 is the length of "</noparse>".
    return i + end + 10;
  }

  // Answers whether the tag was understood; on false, Run shows it as text. A tag must have its
  // value exactly when it needs one, so "<b=1>" and "<size>" are both refused.
  bool ApplyTag(std::string_view tag) {
    const size_t eq = tag.find('=');
    const std::string name = Lower(tag.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    const bool hasValue = eq != std::string_view::npos;
    if (!hasValue) {
      if (name == "b") return ++bold_, true;
      if (name == "i") return ++italic_, true;
      if (name == "u") return ++underline_, true;
      if (name == "s") return ++strike_, true;
      if (name == "/b") return Close(bold_);
      if (name == "/i") return Close(italic_);
      if (name == "/u") return Close(underline_);
      if (name == "/s") return Close(strike_);
      if (name == "/color") return Pop(colors_);
      if (name == "/size") return Pop(sizes_);
      if (name == "br") return Append("\n"), true;
      if (name == "noparse") return noparse_ = true, true;
      if (name == "/noparse") return true;
      return false;
    }
    if (name == "color") {
      const auto c = ParseColor(value);
      if (c) colors_.push_back(*c);
      return c.has_value();
    }
    if (name == "size") {
      const auto s = ParseSize(value, Current().size);
      if (s) sizes_.push_back(*s);
      return s.has_value();
    }
    if (name == "alpha") {
      const auto a = ParseAlpha(value);
      if (a) alpha_ = *a;
      return a.has_value();
    }
    return false;
  }

  // Stopping at zero keeps a stray "</b>" from cancelling a later "<b>". Answering true drops the
  // stray tag from the text.
  static bool Close(int& depth) {
    depth = std::max(0, depth - 1);
    return true;
  }
  template <class T>
  static bool Pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
  }

  RichTextStyle Current() const {
    RichTextStyle s = base_;
    if (!colors_.empty()) s.color = colors_.back();
    // Applied after the colour, so an alpha tag overrides the opacity of colours opened later as
    // well, and "</color>" does not end it.
    if (alpha_ >= 0.0f) s.color.a = alpha_;
    if (!sizes_.empty()) s.size = sizes_.back();
    // A closing tag cannot switch off a style the base already has.
    s.bold = base_.bold || bold_ > 0;
    s.italic = base_.italic || italic_ > 0;
    s.underline = base_.underline || underline_ > 0;
    s.strikethrough = base_.strikethrough || strike_ > 0;
    return s;
  }

  void Append(std::string_view text) {
    if (text.empty()) return;
    const RichTextStyle style = Current();
    // Merges text of equal style, so "a<b></b>b" is one run "ab". This is what keeps neighbouring
    // runs different.
    if (runs_.empty() || !(runs_.back().style == style)) runs_.push_back({std::string(), style});
    runs_.back().text += text;
  }

  RichTextStyle base_;
  std::vector<RichTextRun> runs_;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  // Negative means that no alpha tag has been read yet.
  float alpha_ = -1.0f;
  // Depths, not flags: in "<b><b>x</b>y</b>" the y is still bold.
  int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
  bool noparse_ = false;
};

}  // namespace

std::vector<RichTextRun> RichTextMarkup::Parse(std::string_view markup, const RichTextStyle& base) {
  return Parser(base).Run(markup);
}

std::string RichTextMarkup::PlainText(std::string_view markup) {
  // The default base is enough, since the style never decides whether a tag is accepted.
  std::string out;
  for (const RichTextRun& run : Parse(markup)) out += run.text;
  return out;
}

}  // namespace engine
