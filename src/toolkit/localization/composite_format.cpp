/*
 * Expands templates such as "{0,5:N1}" into text with a culture's separators and signs. One walker
 * splits a template into literal runs and placeholders; formatting and the listing of used indices
 * both run on it, so they accept the same syntax. Each number then follows either a standard
 * letter format or a custom picture. Fixed-point output is held as digit strings, so that padding,
 * grouping and signs work on text. Malformed templates raise FormatError.
 */
#include "toolkit/localization/composite_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace toolkit {
namespace {

// One parsed placeholder. A negative alignment pads on the right, a positive one on the left.
// `numberFormat` is a view into the template, so it must not outlive it.
struct Item {
  int index = 0;
  int alignment = 0;
  std::string_view numberFormat;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Reads the item that starts after a "{" at `i`; `i` ends after its "}".
Item ReadItem(std::string_view f, size_t& i) {
  Item item;
  auto skipSpaces = [&] {
    while (i < f.size() && f[i] == ' ') ++i;
  };
  // The index must follow the brace directly: "{ 0}" is refused, while "{0 }" and "{0 , 5}" are
  // accepted.
  if (i >= f.size() || !IsDigit(f[i])) throw FormatError("a placeholder must start with its index");
  int64_t index = 0;
  while (i < f.size() && IsDigit(f[i])) {
    index = index * 10 + (f[i++] - '0');
    // Checked after every digit, so the running value stays far inside 64 bits however long the
    // digit run is, and the cast to int below cannot lose anything.
    if (index > 1'000'000) throw FormatError("a placeholder index is too large");
  }
  item.index = static_cast<int>(index);
  skipSpaces();
  if (i < f.size() && f[i] == ',') {
    ++i;
    skipSpaces();
    const bool left = i < f.size() && f[i] == '-';
    if (left) ++i;
    if (i >= f.size() || !IsDigit(f[i])) throw FormatError("an alignment must be a whole number");
    int64_t width = 0;
    while (i < f.size() && IsDigit(f[i])) {
      width = width * 10 + (f[i++] - '0');
      if (width > 1'000'000) throw FormatError("an alignment is too large");
    }
    item.alignment = static_cast<int>(left ? -width : width);
    skipSpaces();
  }
  if (i < f.size() && f[i] == ':') {
    const size_t begin = ++i;
    // The format ends at the first '}', even one inside quotes, so a picture cannot contain a
    // closing brace.
    while (i < f.size() && f[i] != '}') {
      if (f[i] == '{') throw FormatError("a number format may not hold '{'");
      ++i;
    }
    item.numberFormat = f.substr(begin, i - begin);
  }
  if (i >= f.size() || f[i] != '}') throw FormatError("a placeholder is not closed");
  ++i;
  return item;
}

/// Calls `text(piece)` for literal text and `item(Item)` for each placeholder, in order.
template <class OnText, class OnItem>
void Walk(std::string_view f, OnText text, OnItem item) {
  size_t i = 0;
  size_t run = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (c != '{' && c != '}') {
      ++i;
      continue;
    }
    text(f.substr(run, i - run));
    // Doubled braces are tested before placeholders, so "{{0}}" becomes the text "{0}" and no
    // argument is read.
    if (i + 1 < f.size() && f[i + 1] == c) {  // "{{" or "}}"
      text(f.substr(i, 1));
      i += 2;
    } else if (c == '}') {
      throw FormatError("a '}' without its '{'");
    } else {
      ++i;
      item(ReadItem(f, i));
    }
    // The next literal run starts behind the brace pair or placeholder just handled; otherwise its
    // characters would be emitted again as text.
    run = i;
  }
  text(f.substr(run));
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", two bytes long,
// counts as one. A combining mark counts separately.
size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// --- numbers --------------------------------------------------------------

struct Digits {
  bool negative = false;
  std::string integer;   ///< at least one digit
  std::string fraction;  ///< exactly the decimals asked for
};

/// Adds one unit in the last place of a digit string ("199" -> "200", "99" -> "100").
void Increment(std::string& digits) {
  // Walks from the last digit: each 9 turns into 0 and carries on, and the first other digit
  // absorbs the carry. Only a string of nines grows, by a leading 1.
  for (size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return;
    }
    digits[k] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Clears the sign when no nonzero digit is left, so -0.004 at two decimals reads "0.00" rather
// than "-0.00". An empty digit string counts as zero too.
void DropNegativeZero(Digits& d) {
  if (d.integer.find_first_not_of('0') == std::string::npos &&
      d.fraction.find_first_not_of('0') == std::string::npos)
    d.negative = false;
}

Digits Fixed(int64_t v, int decimals) {
  Digits d;
  d.negative = v < 0;
  // Negated in unsigned arithmetic because the most negative int64_t has no positive counterpart:
  // its magnitude 9223372036854775808 fits only in uint64_t.
  const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  d.integer = std::to_string(magnitude);
  d.fraction.assign(static_cast<size_t>(decimals), '0');
  return d;
}

/// Rounded half away from zero on the exact value: the digits past the last decimal come
/// from an expansion long enough that its own rounding cannot reach them.
Digits Fixed(double v, int decimals) {
  Digits d;
  d.negative = std::signbit(v);
  std::string s = fmt::format("{:.{}f}", std::fabs(v), decimals + 30);
  const size_t dot = s.find('.');
  // The first digit past the kept decimals decides. 0.125 at two decimals gives "0.125000...", the
  // 5 rounds up and "012" becomes "013", that is 0.13. 2.675 is stored slightly below its written
  // value, so it gives 2.67.
  const bool up = s[dot + 1 + static_cast<size_t>(decimals)] >= '5';
  std::string all = s.substr(0, dot) + s.substr(dot + 1, static_cast<size_t>(decimals));
  if (up) Increment(all);
  // Measured after the increment, since a carry can lengthen the integer part: 9.99 at one decimal
  // goes from "99" to "100", which splits into "10" and "0".
  const size_t intLength = all.size() - static_cast<size_t>(decimals);
  d.integer = all.substr(0, intLength);
  d.fraction = all.substr(intLength);
  DropNegativeZero(d);
  return d;
}

std::string Grouped(const std::string& integer, const NumberCulture& c) {
  // With minimumGroupingDigits 1, grouping starts at four digits; with 2 it starts at five, so
  // "1234" stays whole while "12345" is split.
  const size_t minimum = 3 + static_cast<size_t>(std::max(1, c.minimumGroupingDigits));
  if (integer.size() < minimum) return integer;
  std::string out;
  // The first group takes the one to three digits left over: "1234567" starts with "1", then adds
  // "234" and "567".
  const size_t head = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
  out += integer.substr(0, head);
  for (size_t k = head; k < integer.size(); k += 3) out += c.groupSeparator + integer.substr(k, 3);
  return out;
}

std::string Join(const Digits& d, const NumberCulture& c, bool grouped) {
  std::string out = d.negative ? c.negativeSign : "";
  out += grouped ? Grouped(d.integer, c) : d.integer;
  if (!d.fraction.empty()) out += c.decimalSeparator + d.fraction;
  return out;
}

/// Replaces '.' by the culture's separator and '-' by its sign in a text written by {fmt}.
std::string Localized(const std::string& s, const NumberCulture& c) {
  std::string out;
  for (char ch : s) {
    if (ch == '.')
      out += c.decimalSeparator;
    else if (ch == '-' && out.empty())
      out += c.negativeSign;
    else
      out += ch;
  }
  return out;
}

// These texts are fixed: neither the culture's sign nor the requested format affects them.
std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

/// "1.5e+03" -> "1.5E+003": at least three exponent digits.
std::string Scientific(double v, int decimals, bool upper, const NumberCulture& c) {
  std::string s = fmt::format("{:.{}e}", v, decimals);
  const size_t e = s.find('e');
  // Skips the 'e' and the exponent's sign; the sign is put back from s[e + 1] once the digits are
  // padded.
  std::string exponent = s.substr(e + 2);
  while (exponent.size() < 3) exponent.insert(exponent.begin(), '0');
  return Localized(s.substr(0, e), c) + (upper ? "E" : "e") + s[e + 1] + exponent;
}

std::string General(double v, std::optional<int> precision, const NumberCulture& c) {
  // Without a precision, or with 0, {fmt} writes the shortest text that reads back as the same
  // double.
  std::string s = precision && *precision > 0 ? fmt::format("{:.{}g}", v, *precision) : fmt::format("{}", v);
  for (char& ch : s) {
    if (ch == 'e') ch = 'E';
  }
  if (s == "-0") s = "0";
  return Localized(s, c);
}

// Callers pass a plain int64_t or double, which converts to the variant implicitly. Whole numbers
// beyond 2^53 may lose their last digits here.
double AsDouble(const std::variant<int64_t, double, std::string>& v) {
  return std::holds_alternative<int64_t>(v) ? static_cast<double>(std::get<int64_t>(v)) : std::get<double>(v);
}

// The letter picks the format regardless of case; only "X" and "E" carry its case into the output.
template <class Number>
std::string Standard(Number v, char letter, std::optional<int> precision, const NumberCulture& c) {
  constexpr bool whole = std::is_same_v<Number, int64_t>;
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'D': {
      // This throws at run time, because the whole switch is compiled for both number types and
      // the letter is known only then.
      if constexpr (!whole) throw FormatError("\"D\" formats whole numbers only");
      // The precision is a minimum digit count that leaves out the sign: -7 with "D3" gives
      // "-007".
      Digits d = Fixed(v, 0);
      while (d.integer.size() < static_cast<size_t>(precision.value_or(0))) d.integer.insert(0, "0");
      return Join(d, c, false);
    }
    case 'X': {
      if constexpr (!whole) throw FormatError("\"X\" formats whole numbers only");
      // A negative value shows its 64-bit two's complement pattern, so -1 gives sixteen F digits.
      std::string s = letter == 'X' ? fmt::format("{:X}", static_cast<uint64_t>(v))
                                    : fmt::format("{:x}", static_cast<uint64_t>(v));
      while (s.size() < static_cast<size_t>(precision.value_or(0))) s.insert(0, "0");
      return s;
    }
    case 'N':
      return Join(Fixed(v, precision.value_or(2)), c, true);
    case 'F':
      return Join(Fixed(v, precision.value_or(2)), c, false);
    case 'P': {
      const Digits d = Fixed(AsDouble(v) * 100.0, precision.value_or(2));
      // The sign is taken off the digits so that it can stand before the percent prefix: with a
      // "%" prefix, -0.125 at one decimal gives "-%12.5".
      Digits magnitude = d;
      magnitude.negative = false;
      return (d.negative ? c.negativeSign : "") + c.percentPrefix + Join(magnitude, c, true) +
             c.percentSuffix;
    }
    case 'E':
      return Scientific(static_cast<double>(v), precision.value_or(6), letter == 'E', c);
    case 'G':
      // Whole numbers ignore the precision: 1234 with "G2" stays "1234".
      if constexpr (whole) return Join(Fixed(v, 0), c, false);
      return General(v, precision, c);
    default:
      throw FormatError(std::string("unknown number format \"") + letter + "\"");
  }
}

// A picture such as "00", "#,##0.0", "0.0 km" or "0%": literal text around one number.
struct Picture {
  std::string prefix, suffix;
  // Digits short of `minInteger` or `minFraction` are filled with zeros; `maxFraction` is where
  // the value is rounded.
  int minInteger = 0, minFraction = 0, maxFraction = 0;
  bool grouped = false, percent = false, hasNumber = false;
};

// Reads in three stages: prefix, number, suffix. The first literal after the number closes it for
// good, so in "0.0 0" the last 0 is plain text.
Picture ReadPicture(std::string_view p) {
  Picture pic;
  bool inNumber = false, afterNumber = false, inFraction = false;
  bool seenIntegerPlaceholder = false;
  bool pendingComma = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char ch = p[i];
    std::string literal;
    const bool numeric = (ch == '0' || ch == '#' || ch == '.' || ch == ',') && !afterNumber;
    // A comma cannot open the number, so one standing before it is literal text.
    if (numeric && (inNumber || ch == '0' || ch == '#' || ch == '.')) {
      inNumber = pic.hasNumber = true;
      if (ch == '.') {
        inFraction = true;
      } else if (ch == ',') {
        // A comma only asks for grouping; the next integer placeholder confirms it. "#,##0"
        // groups, while "0," and "0,.0" do not.
        pendingComma = !inFraction && seenIntegerPlaceholder;
      } else if (inFraction) {
        ++pic.maxFraction;
        // The last '0' sets the minimum, counting any '#' before it: "0.0#" keeps one to two
        // decimals, "0.#0" always two.
        if (ch == '0') pic.minFraction = pic.maxFraction;
      } else {
        if (pendingComma) pic.grouped = true;
        pendingComma = false;
        seenIntegerPlaceholder = true;
        // Counts from the first '0' onward, so "#,##0" needs one digit and "0##" three.
        if (ch == '0' || pic.minInteger > 0) ++pic.minInteger;
      }
      continue;
    }
    if (inNumber) afterNumber = true, inNumber = false;
    if (ch == '\\' && i + 1 < p.size()) {
      literal = p[++i];
    } else if (ch == '\'' || ch == '"') {
      const size_t end = p.find(ch, i + 1);
      if (end == std::string_view::npos) throw FormatError("a quoted text in a number format is not closed");
      literal = std::string(p.substr(i + 1, end - i - 1));
      i = end;
    } else {
      // An unquoted, unescaped '%' both scales the value by 100 and stays visible; a quoted or
      // escaped one is just text.
      if (ch == '%') pic.percent = true;
      literal = ch;
    }
    (pic.hasNumber ? pic.suffix : pic.prefix) += literal;
  }
  return pic;
}

/// The section of a picture for this value: "positive;negative;zero".
std::string_view PictureSection(std::string_view p, double value, bool& dropSign) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    // Quotes and backslashes are followed as in ReadPicture, so a ';' they protect does not split
    // the picture.
    if (quote) {
      if (p[i] == quote) quote = 0;
    } else if (p[i] == '\'' || p[i] == '"') {
      quote = p[i];
    } else if (p[i] == '\\') {
      ++i;
    } else if (p[i] == ';') {
      sections.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(p.substr(start));
  dropSign = false;
  // The choice uses the value before rounding: -0.001 takes the negative section even if its
  // digits come out as zeros.
  if (value == 0.0 && sections.size() >= 3) return sections[2];
  if (value < 0.0 && sections.size() >= 2) {
    // The negative section supplies its own marking: -5 with "0;(0)" gives "(5)", not "(-5)".
    dropSign = true;
    return sections[1];
  }
  return sections[0];
}

// For example, 1234.5 with "#,##0.0#" is fixed to "1234" and "50", trimmed to "5" and grouped,
// giving "1,234.5" where the culture uses ',' and '.' and groups from four digits.
template <class Number>
std::string Custom(Number v, std::string_view pattern, const NumberCulture& c) {
  bool dropSign = false;
  const Picture pic = ReadPicture(PictureSection(pattern, static_cast<double>(v), dropSign));
  // A section without placeholders prints its text alone, such as "none" for zero in a three-part
  // picture.
  if (!pic.hasNumber) return pic.prefix + pic.suffix;
  Digits d = pic.percent ? Fixed(AsDouble(v) * 100.0, pic.maxFraction) : Fixed(v, pic.maxFraction);
  while (static_cast<int>(d.fraction.size()) > pic.minFraction && d.fraction.back() == '0')
    d.fraction.pop_back();
  // Drops all leading zeros, even a lone one, before padding to the picture's minimum: 0.5 with
  // "#.#" gives ".5", and 0 with "#" gives an empty text.
  d.integer.erase(0, std::min(d.integer.find_first_not_of('0'), d.integer.size()));
  while (static_cast<int>(d.integer.size()) < pic.minInteger) d.integer.insert(0, "0");
  DropNegativeZero(d);
  if (dropSign) d.negative = false;
  std::string number = d.negative ? c.negativeSign : "";
  number += pic.grouped ? Grouped(d.integer, c) : d.integer;
  if (!d.fraction.empty()) number += c.decimalSeparator + d.fraction;
  return pic.prefix + number + pic.suffix;
}

/// "N", "F2", "x8": a letter and up to two digits.
bool IsStandard(std::string_view numberFormat, std::optional<int>& precision) {
  // The length limit keeps the precision at 99 or below. Other formats, such as "km 0", are left
  // to the picture reader.
  if (numberFormat.empty() || !std::isalpha(static_cast<unsigned char>(numberFormat[0])) ||
      numberFormat.size() > 3)
    return false;
  for (size_t k = 1; k < numberFormat.size(); ++k) {
    if (!IsDigit(numberFormat[k])) return false;
  }
  precision = numberFormat.size() > 1 ? std::optional<int>(std::stoi(std::string(numberFormat.substr(1))))
                                      : std::nullopt;
  return true;
}

template <class Number>
std::string FormatOne(Number v, std::string_view numberFormat, const NumberCulture& c) {
  if constexpr (std::is_same_v<Number, double>) {
    // Settled before the format is looked at, since NaN and infinity have no digits to round, pad
    // or group.
    if (!std::isfinite(v)) return NonFinite(v);
  }
  if constexpr (std::is_same_v<Number, int64_t>) {
    if (numberFormat.empty()) {  // the common case of counters: digits and a sign
      const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      return v < 0 ? c.negativeSign + std::to_string(magnitude) : std::to_string(magnitude);
    }
  }
  if (numberFormat.empty()) return Standard(v, 'G', std::nullopt, c);
  std::optional<int> precision;
  // The standard form is tried first, so "x0" means hexadecimal, not the letter x before a number.
  // A lone unknown letter throws instead of becoming literal text.
  if (IsStandard(numberFormat, precision)) return Standard(v, numberFormat[0], precision, c);
  return Custom(v, numberFormat, c);
}

}  // namespace

const NumberCulture& NumberCulture::Invariant() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const NumberCulture invariant;
  return invariant;
}

std::string FormatNumber(const FormatArg& value, std::string_view format, const NumberCulture& culture) {
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          // Text arguments pass through unchanged; a number format given for one is ignored.
          return v;
        } else {
          return FormatOne<V>(v, format, culture);
        }
      },
      value.Value());
}

std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args,
                            const NumberCulture& culture) {
  // No reserve: a counter's text ("+3021", "1,234 pts") fits the string's own
  // buffer, so a counter counting up allocates nothing per frame.
  std::string out;
  Walk(
      format, [&](std::string_view text) { out += text; },
      [&](const Item& item) {
        // The index is never negative, as ReadItem accepts digits only, so the cast cannot turn it
        // into a huge number.
        if (static_cast<size_t>(item.index) >= args.size()) {
          throw FormatError("placeholder {" + std::to_string(item.index) + "} but " +
                            std::to_string(args.size()) + " argument(s)");
        }
        const std::string value =
            FormatNumber(args[static_cast<size_t>(item.index)], item.numberFormat, culture);
        const size_t width = static_cast<size_t>(std::abs(item.alignment));
        const size_t length = CodePoints(value);
        // A value wider than the field is kept whole. "{0,-5}" with "ab" appends three spaces,
        // "{0,5}" puts them in front.
        const size_t pad = length < width ? width - length : 0;
        if (item.alignment >= 0) out.append(pad, ' ');
        out += value;
        if (item.alignment < 0) out.append(pad, ' ');
      });
  return out;
}

// Needs no arguments: "{1} {0} {1}" yields 0 and 1, each once. A malformed template throws here
// just as it does when formatted.
std::set<int> FormatPlaceholders(std::string_view format) {
  std::set<int> used;
  Walk(
      format, [](std::string_view) {}, [&](const Item& item) { used.insert(item.index); });
  return used;
}

}  // namespace toolkit
