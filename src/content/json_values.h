#pragma once
// Reading the values of data files: vectors, colours, curves, layers and
// records, on top of the toolkit's checked JSON reading. Every fault is a
// toolkit::JsonError naming where it is (a JSON pointer) and what is wrong.
//
//   LoadJsonFile(path)               the parsed document (syntax errors, duplicate members)
//   Member(obj, name, read)          a required member read by `read`
//   Optional(obj, name, out, read)   a member read when present, `out` kept otherwise
//   AsVector3 / AsColor / AsCurve / AsFloat / AsInt / AsBool / AsString
//   LayerTable                       named physics layers ("Ground" -> 8), numbers also accepted
//
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1. Curves are a preset
// ("linear", "easeInOut", "one" = constant 1) or a list of keys [time, value(, inTangent,
// outTangent)].

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "toolkit/animation/animation_curve.h"
#include "toolkit/data/json_read.h"

namespace tilerush::content {

using Json = toolkit::OrderedJson;
using toolkit::JsonError;

/// Reads and parses a whole file. A missing or unreadable file, or a syntax error, is a
/// JsonError with an empty pointer.
Json LoadJsonFile(const std::filesystem::path& path);

float AsFloat(const Json& j);
int32_t AsInt(const Json& j);
bool AsBool(const Json& j);
std::string AsString(const Json& j);
engine::Vector3 AsVector3(const Json& j);
engine::Color AsColor(const Json& j);
toolkit::AnimationCurve AsCurve(const Json& j);

/// A required member; a fault inside it is reported at "/name/...".
template <class Read>
auto Member(const Json& object, std::string_view name, Read read) -> decltype(read(object)) {
  toolkit::RequireObject(object);
  const auto it = object.find(name);
  if (it == object.end()) throw JsonError("", "member \"" + std::string(name) + "\" is missing");
  try {
    return read(*it);
  } catch (const JsonError& e) {
    throw e.Within(name);
  }
}

/// An optional member: `out` is kept when it is absent (or null).
template <class T, class Read>
bool Optional(const Json& object, std::string_view name, T& out, Read read) {
  toolkit::RequireObject(object);
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return false;
  try {
    out = read(*it);
  } catch (const JsonError& e) {
    throw e.Within(name);
  }
  return true;
}

/// Every element of an array through `read(element, index)`; faults name the index.
template <class Read>
void ForEach(const Json& array, Read read) {
  toolkit::RequireArray(array);
  for (size_t i = 0; i < array.size(); ++i) {
    try {
      read(array[i], i);
    } catch (const JsonError& e) {
      throw e.Within(i);
    }
  }
}

/// A value that must lie in [lo, hi].
float InRange(float v, float lo, float hi, std::string_view what);

/// Readers of bounded numbers, for Optional(): `what` names the member in the error.
inline auto NonNegative(std::string_view what) {
  return [what](const Json& j) { return InRange(AsFloat(j), 0.0f, 1e6f, what); };
}
inline auto Positive(std::string_view what) {
  return [what](const Json& j) { return InRange(AsFloat(j), 1e-4f, 1e6f, what); };
}
inline auto Ratio(std::string_view what) {
  return [what](const Json& j) { return InRange(AsFloat(j), 0.0f, 1.0f, what); };
}

class LayerTable {
 public:
  LayerTable();
  /// Adds or replaces a name; false for a layer outside 0-31.
  bool Set(const std::string& name, int layer);
  /// A layer given by name or number. Throws JsonError for an unknown name or a number outside 0-31.
  int Read(const Json& j) const;
  int Of(const std::string& name) const;  ///< -1 when unknown
  const std::map<std::string, int>& Names() const { return names_; }

 private:
  std::map<std::string, int> names_;
};

}  // namespace tilerush::content
