/*
 * Reads JSON values with checks and reports each fault by its place in the document. The readers
 * here throw with an empty pointer, since they see only their own value; enclosing readers rethrow
 * through Within, so the pointer grows from the innermost token outward. A repair throws nothing,
 * so its place comes from the path that Step objects keep on the innermost JsonRepairs of the
 * thread.
 */
#include "toolkit/data/json_read.h"

#include <cmath>
#include <unordered_set>

#include "platform/storage/json_parse.h"

namespace toolkit {

namespace {

std::string Join(std::string_view pointer, std::string_view reason) {
  if (pointer.empty()) return std::string(reason);
  return std::string(pointer) + ": " + std::string(reason);
}

}  // namespace

// The base is initialised before the members, so Join reads both strings before they are moved
// from.
JsonError::JsonError(std::string pointer, std::string reason)
    : std::runtime_error(Join(pointer, reason)), pointer_(std::move(pointer)), reason_(std::move(reason)) {}

// Only the new token is escaped, as pointer_ already is: "/1/type" within "keys" becomes
// "/keys/1/type".
JsonError JsonError::Within(std::string_view member) const {
  return JsonError("/" + EscapePointerToken(member) + pointer_, reason_);
}

JsonError JsonError::Within(size_t index) const {
  return JsonError("/" + std::to_string(index) + pointer_, reason_);
}

std::string EscapePointerToken(std::string_view token) {
  return engine::EscapeJsonPointerToken(token);
}

std::string JsonTypeName(const OrderedJson& j) {
  switch (j.type()) {
    case OrderedJson::value_t::object:
      return "object";
    case OrderedJson::value_t::array:
      return "array";
    case OrderedJson::value_t::string:
      return "string";
    case OrderedJson::value_t::boolean:
      return "boolean";
    case OrderedJson::value_t::number_integer:
    case OrderedJson::value_t::number_unsigned:
      return "integer";
    case OrderedJson::value_t::number_float:
      return "number";
    case OrderedJson::value_t::null:
      return "null";
    default:
      return "unknown value";
  }
}

OrderedJson ParseJsonStrict(std::string_view text) {
  try {
    return engine::ParseJsonChecked<OrderedJson>(text);
  } catch (const engine::JsonParseFault& e) {
    throw JsonError(e.pointer, e.reason);
  }
}

void RequireObject(const OrderedJson& j) {
  if (!j.is_object()) throw JsonError("", "expected an object, found " + JsonTypeName(j));
}

void RequireArray(const OrderedJson& j) {
  if (!j.is_array()) throw JsonError("", "expected an array, found " + JsonTypeName(j));
}

void RejectUnknownMembers(const OrderedJson& object, std::span<const std::string_view> known) {
  for (const auto& [name, value] : object.items()) {
    bool isKnown = false;
    for (const std::string_view k : known) isKnown = isKnown || k == name;
    if (!isKnown) throw JsonError("/" + EscapePointerToken(name), "unknown member \"" + name + "\"");
  }
}

namespace {
thread_local JsonRepairs* tRepairs = nullptr;
}  // namespace

JsonRepairs::JsonRepairs() : outer_(tRepairs) {
  tRepairs = this;
}

// Restores the enclosing instance, so nested ones must end in reverse order of creation, on the
// thread that created them.
JsonRepairs::~JsonRepairs() {
  tRepairs = outer_;
}

bool JsonRepairs::Active() {
  return tRepairs != nullptr;
}

// Uses only the innermost instance's path, so a nested JsonRepairs notes places relative to where
// it was created.
void JsonRepairs::Note(std::string_view what) {
  if (tRepairs == nullptr) return;
  std::string pointer;
  for (const Token& t : tRepairs->path_)
    pointer += "/" + (t.isIndex ? std::to_string(t.index) : EscapePointerToken(t.member));
  tRepairs->notes_.push_back(Join(pointer.empty() ? "(document)" : pointer, what));
}

// The token views the name without copying it, so the name must outlive the step. pushed_ keeps
// pops matched to pushes: a step begun before any JsonRepairs existed removes nothing.
JsonRepairs::Step::Step(std::string_view member) : pushed_(tRepairs != nullptr) {
  if (pushed_) tRepairs->path_.push_back({member, 0, false});
}

JsonRepairs::Step::Step(size_t index) : pushed_(tRepairs != nullptr) {
  if (pushed_) tRepairs->path_.push_back({{}, index, true});
}

JsonRepairs::Step::~Step() {
  if (pushed_ && tRepairs != nullptr) tRepairs->path_.pop_back();
}

bool IntegralFloat(const OrderedJson& j, double lo, double hi, int64_t& out) {
  if (tRepairs == nullptr || !j.is_number_float()) return false;
  const double v = j.get<double>();
  // The negated range test also refuses NaN. Beyond 2^53 a double cannot hold every integer, so
  // the value might not be the one written. 5.0 passes; 5.5 fails the trunc test.
  if (!(v >= lo && v <= hi) || std::trunc(v) != v || std::fabs(v) > 9007199254740992.0) return false;
  out = static_cast<int64_t>(v);
  JsonRepairs::Note("integer written as " + j.dump() + "; read as " + std::to_string(out));
  return true;
}

void ReadJson(const OrderedJson& j, bool& out) {
  if (!j.is_boolean()) throw JsonError("", "expected a boolean, found " + JsonTypeName(j));
  out = j.get<bool>();
}

void ReadJson(const OrderedJson& j, std::string& out) {
  if (!j.is_string()) throw JsonError("", "expected a string, found " + JsonTypeName(j));
  out = j.get<std::string>();
}

void ReadJson(const OrderedJson& j, float& out) {
  if (!j.is_number()) throw JsonError("", "expected a number, found " + JsonTypeName(j));
  const double v = j.get<double>();
  // Checked before narrowing, because converting a double outside float's range is undefined: 1e39
  // is refused, while 0.1 is merely rounded.
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw JsonError("", "number " + j.dump() + " is out of range");
  }
  out = static_cast<float>(v);
}

}  // namespace toolkit
