#pragma once
// Reading the members of a hand-written object, each member named once.
//
// A reader lists the members an object may hold, each with how to read it; the one
// list serves both the check against unknown (misspelt) members and the reads, so
// the two cannot drift apart when a field is added:
//
//   ReadMembers(j, {
//       RequiredMember("id", entry.id),                     // ReadJson into `entry.id`
//       OptionalMember("defaultOn", entry.defaultOn),       // kept when absent
//       JsonMember::Optional("modifiers", [&](const OrderedJson& v) { ... }),
//       IgnoredMember("comment"),                           // allowed, never read
//   });
//
// Unknown members are refused first (a misspelt required member then reads as the
// misspelling, not as "missing"); the members are read in the order listed, so a
// member another one depends on comes first. A fault inside a member is reported at
// "/<member>/...".

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "toolkit/data/json_read.h"

namespace toolkit {

class JsonMember {
 public:
  using Read = std::function<void(const OrderedJson&)>;

  /// Read by `read` when present.
  static JsonMember Optional(std::string_view name, Read read) {
    return JsonMember(name, false, std::move(read));
  }
  /// Read by `read`; absence is a fault.
  static JsonMember Required(std::string_view name, Read read) {
    return JsonMember(name, true, std::move(read));
  }
  /// Allowed and never read (a designer's comment).
  static JsonMember Ignored(std::string_view name) { return JsonMember(name, false, {}); }

  /// Keeps the member only where `allowed` holds (a member one kind of object has and
  /// another has not); a left-out member counts as unknown.
  JsonMember&& When(bool allowed) && {
    allowed_ = allowed;
    return std::move(*this);
  }

  std::string_view Name() const { return name_; }
  bool Allowed() const { return allowed_; }
  bool IsRequired() const { return required_; }
  /// Reads the member's value; faults come back seen from the object.
  void ReadFrom(const OrderedJson& value) const;

 private:
  JsonMember(std::string_view name, bool required, Read read)
      : name_(name), required_(required), read_(std::move(read)) {}

  std::string_view name_;
  bool required_;
  bool allowed_ = true;
  Read read_;
};

/// Checks that `object` is an object holding only the listed members, then reads them
/// in the order listed.
void ReadMembers(const OrderedJson& object, std::initializer_list<JsonMember> members);

/// A member read by ReadJson into `out`; `out` keeps its value when it is absent.
template <class T>
JsonMember OptionalMember(std::string_view name, T& out) {
  return JsonMember::Optional(name, [&out](const OrderedJson& v) { ReadJson(v, out); });
}

/// A member read by ReadJson into `out`; absence is a fault.
template <class T>
JsonMember RequiredMember(std::string_view name, T& out) {
  return JsonMember::Required(name, [&out](const OrderedJson& v) { ReadJson(v, out); });
}

inline JsonMember IgnoredMember(std::string_view name) {
  return JsonMember::Ignored(name);
}

}  // namespace toolkit
