#pragma once
// Composite formatting, as translators write it: "{0} pts", "{1,-8}{0:N0}".
//
//   {index[,alignment][:format]}   index 0, 1 ... into the arguments; alignment pads with
//                                  spaces to that many characters (right-aligned, or
//                                  left-aligned when negative); "{{" and "}}" are braces
//
// Number formats (letter, optional precision 0-99; the letter's case only matters for X):
//   D[n]  integers: at least n digits              42 "D4" -> 0042
//   N[n]  grouped, n decimals (default 2)          1234.5 "N0" -> 1,235 (en) / 1 235 (fr)
//   F[n]  fixed, n decimals (default 2)            3.14159 "F2" -> 3.14
//   P[n]  times 100, grouped, n decimals (2), %    0.25 "P0" -> 25%
//   E[n]  scientific, n decimals (default 6)       1234.5 "E2" -> 1.23E+003
//   X[n]  integers: hexadecimal, at least n digits 255 "X4" -> 00FF
//   G     (or none) shortest form that reads back
//   0 # , . and other characters: a picture such as "00", "#,##0.0" or "0.0 km"
// Decimals round half away from zero; a result that rounds to zero has no minus
// sign. Separators come from the culture. Strings ignore the format part.
//
// A format that does not fit its arguments (an index past the last argument, an
// unclosed or stray brace, a bad alignment, D or X on a fraction, an unknown
// letter) throws FormatError and produces nothing.

#include <cstdint>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace toolkit {

/// How one language writes numbers.
struct NumberCulture {
  std::string groupSeparator = ",";
  std::string decimalSeparator = ".";
  std::string negativeSign = "-";
  /// Written around a percentage: "25%" (English), "25\u00A0%" (German), "%25" (Turkish).
  std::string percentPrefix;
  std::string percentSuffix = "%";
  /// Digits needed in front of the first separator: 2 leaves 1234 ungrouped (Spanish).
  int minimumGroupingDigits = 1;

  /// The culture of code and data files (English-like separators).
  static const NumberCulture& Invariant();
};

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One argument: a whole number, a fraction or a text.
class FormatArg {
 public:
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T v)
      : value_(static_cast<int64_t>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(float v) : value_(static_cast<double>(v)) {}
  FormatArg(std::string v) : value_(std::move(v)) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const char* v) : value_(std::string(v)) {}

  const std::variant<int64_t, double, std::string>& Value() const { return value_; }

 private:
  std::variant<int64_t, double, std::string> value_;
};

/// `format` filled with `args`. Throws FormatError when it does not fit them.
std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args,
                            const NumberCulture& culture = NumberCulture::Invariant());

/// The indices of the placeholders `format` uses; throws FormatError when its syntax is bad
/// (the argument count is not checked).
std::set<int> FormatPlaceholders(std::string_view format);

/// One value formatted by a number format ("N0", "F2", "00"...). Throws FormatError.
std::string FormatNumber(const FormatArg& value, std::string_view format, const NumberCulture& culture);

}  // namespace toolkit
