#pragma once
// Reading the values of data files: vectors, colours, curves, layers and
// records, on top of the toolkit's checked JSON reading. Every fault is a
// toolkit::JsonError naming where it is (a JSON pointer) and what is wrong.
//
//   LoadJsonFile(path)               the parsed document (syntax errors, duplicate members)
//   ReadMembers(obj, {...})          every member an object may hold, each named once:
//     Required(name, out, read)      a member that must be there, read by `read` into `out`
//     Optional(name, out, read)      a member read when present, `out` kept otherwise
//     Ignored(name)                  allowed, never read ("comment")
//   AsVector3 / AsColor / AsCurve / AsFloat / AsInt / AsBool / AsString
//   AsNamed(j, table)                one of a fixed table's names ("center", "top" ...)
//   LayerTable                       named physics layers ("Ground" -> 8), numbers also accepted
//
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1. Curves are a preset
// ("linear", "easeInOut", "one" = constant 1) or a list of keys [time, value(, inTangent,
// outTangent)].

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/json_document.h"
#include "content/layer_table.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "toolkit/animation/animation_curve.h"
#include "toolkit/data/json_members.h"
#include "toolkit/data/json_read.h"

namespace tilerush::content {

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

/// A member of a data file read by `read` into `out` (see toolkit::ReadMembers): `out` is
/// kept when the member is absent or null.
template <class T, class Read>
toolkit::JsonMember Optional(std::string_view name, T& out, Read read) {
  return toolkit::JsonMember::Optional(name, [&out, read](const Json& v) {
    if (!v.is_null()) out = read(v);
  });
}

/// A member of a data file that must be there, read by `read` into `out`.
template <class T, class Read>
toolkit::JsonMember Required(std::string_view name, T& out, Read read) {
  return toolkit::JsonMember::Required(name, [&out, read](const Json& v) { out = read(v); });
}

/// A member the designers may write for themselves ("comment").
inline toolkit::JsonMember Ignored(std::string_view name) {
  return toolkit::JsonMember::Ignored(name);
}

using toolkit::ReadMembers;

/// One member of an object whose members several readers share (a layout node, read
/// by the node and by each of its components): a required member, a fault inside it
/// reported at "/name/...". An object read whole lists its members once in ReadMembers.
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

/// Like Member, for an optional one: `out` is kept when it is absent (or null).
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

/// Every element of an array read by `read`; with `needOne` an empty array is a fault saying so.
template <class Read>
auto AsList(const Json& array, Read read, std::string_view needOne = {}) {
  std::vector<std::decay_t<decltype(read(array))>> out;
  ForEach(array, [&](const Json& e, size_t) { out.push_back(read(e)); });
  if (out.empty() && !needOne.empty()) throw JsonError("", std::string(needOne));
  return out;
}

/// A value that must lie in [lo, hi]; `what` may name it in the message (the pointer
/// already names the member, so it is usually left empty).
float InRange(float v, float lo, float hi, std::string_view what = {});

/// Readers of bounded numbers, for Optional() and Required().
inline auto NonNegative(std::string_view what = {}) {
  return [what](const Json& j) { return InRange(AsFloat(j), 0.0f, 1e6f, what); };
}
inline auto Positive(std::string_view what = {}) {
  return [what](const Json& j) { return InRange(AsFloat(j), 1e-4f, 1e6f, what); };
}
inline auto Ratio(std::string_view what = {}) {
  return [what](const Json& j) { return InRange(AsFloat(j), 0.0f, 1.0f, what); };
}
/// An integer in [lo, hi] (every count that sizes work or memory has a ceiling).
inline auto IntInRange(int32_t lo, int32_t hi) {
  return [lo, hi](const Json& j) {
    const int32_t v = AsInt(j);
    if (v < lo || v > hi)
      throw JsonError("", "must lie in [" + std::to_string(lo) + ", " + std::to_string(hi) + "], found " +
                              std::to_string(v));
    return v;
  };
}

/// A name from a fixed table, or a JsonError listing the names.
template <class E, size_t N>
E AsNamed(const Json& j, const std::array<std::pair<const char*, E>, N>& table) {
  const std::string name = AsString(j);
  for (const auto& [n, v] : table)
    if (name == n) return v;
  std::string known;
  for (const auto& [n, v] : table) known += (known.empty() ? "" : ", ") + std::string(n);
  throw JsonError("", "unknown value \"" + name + "\" (known: " + known + ")");
}

}  // namespace tilerush::content
