#pragma once
// Checked reading of JSON documents: the save file, the A/B definitions, the
// version file. Every fault names where it is (a JSON pointer) and what is wrong,
// so a bad file gives "/inventory/keys/1/type: expected an integer, found string"
// rather than a bare type error.
//
//   JsonError                  a fault at a JSON pointer; Within() prefixes the pointer
//   ParseJsonStrict(text)      parses; a syntax error or a member given twice is a JsonError
//   ReadJson(j, out)           bool, integers (range-checked), float, string, enums,
//                              vectors; records add their own ReadJson found by ADL
//   ReadMember(obj, name, out) reads one member when present, keeping `out` otherwise
//   JsonRepairs                while one lives, reading is lenient where little is lost
//                              (a player's file): a missing required member keeps its
//                              default, an integer written as 5.0 is read as 5 and one
//                              beyond its type's range as the end of the range, each
//                              repair noted with its pointer
//   RequireObject / RequireArray
//   RejectUnknownMembers       for an object whose members several readers share
//
// Hand-written data files list their members once through ReadMembers (json_members.h),
// which also refuses unknown (misspelt) members.
//
// Writing needs nothing of this: nlohmann's `ordered_json` and the records'
// `to_json` keep member order, which is part of the file formats.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace toolkit {

using OrderedJson = nlohmann::ordered_json;

/// A document that does not hold what its reader expects.
class JsonError : public std::runtime_error {
 public:
  /// `pointer` is a JSON pointer ("" for the whole document), `reason` says what is wrong.
  JsonError(std::string pointer, std::string reason);

  const std::string& Pointer() const { return pointer_; }
  const std::string& Reason() const { return reason_; }
  /// The same fault seen from the enclosing object: "/<member>" goes in front.
  JsonError Within(std::string_view member) const;
  /// The same fault seen from the enclosing array: "/<index>" goes in front.
  JsonError Within(size_t index) const;

 private:
  std::string pointer_;
  std::string reason_;
};

/// A member name as a JSON pointer token ("~" -> "~0", "/" -> "~1").
std::string EscapePointerToken(std::string_view token);
/// "object", "array", "string", "integer", "number", "boolean" or "null".
std::string JsonTypeName(const OrderedJson& j);

/// Parses `text` as one JSON document. Syntax errors, numbers out of range, objects
/// holding a member twice (which JSON readers disagree on), a NUL byte anywhere and
/// nesting deeper than engine::kMaxJsonDepth (platform/storage/json_limits.h) are JsonErrors.
OrderedJson ParseJsonStrict(std::string_view text);

void RequireObject(const OrderedJson& j);
void RequireArray(const OrderedJson& j);
/// Rejects members of `object` not named in `known`. Only for an object whose members
/// are read by several readers (a layout node and its components); an object read
/// whole names its members once through ReadMembers instead.
void RejectUnknownMembers(const OrderedJson& object, std::span<const std::string_view> known);
inline void RejectUnknownMembers(const OrderedJson& object, std::initializer_list<std::string_view> known) {
  RejectUnknownMembers(object, std::span<const std::string_view>(known.begin(), known.size()));
}

/// Lenient reading of a player's file, for the thread that creates it (they nest).
/// Strict reading stays the rule everywhere else: a designer's file with a fault gets
/// the fault, a player's file keeps what it can, and says what it had to repair.
class JsonRepairs {
 public:
  JsonRepairs();
  ~JsonRepairs();
  JsonRepairs(const JsonRepairs&) = delete;
  JsonRepairs& operator=(const JsonRepairs&) = delete;

  /// "<pointer>: <what was repaired>", in reading order.
  const std::vector<std::string>& Notes() const { return notes_; }

  /// Whether reading on this thread is lenient now.
  static bool Active();
  /// Notes a repair at the place being read.
  static void Note(std::string_view what);

  /// Marks the member or element being read, so that a note says where it is.
  class Step {
   public:
    explicit Step(std::string_view member);
    explicit Step(size_t index);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    bool pushed_;
  };

 private:
  struct Token {
    std::string_view member;
    size_t index;
    bool isIndex;
  };
  std::vector<std::string> notes_;
  std::vector<Token> path_;
  JsonRepairs* outer_;
};

void ReadJson(const OrderedJson& j, bool& out);
void ReadJson(const OrderedJson& j, std::string& out);
/// A finite number (integers are accepted and converted).
void ReadJson(const OrderedJson& j, float& out);

/// The integral value of a number written with a fraction part (5.0), when reading is
/// lenient (JsonRepairs); false otherwise.
bool IntegralFloat(const OrderedJson& j, double lo, double hi, int64_t& out);

/// The end of `T`'s range nearest to an integer outside it, when reading is lenient
/// (JsonRepairs: the repair is noted); a JsonError otherwise.
template <std::integral T>
T OutOfRangeInteger(const OrderedJson& j, bool tooLarge) {
  const std::string text = j.dump();
  if (!JsonRepairs::Active()) throw JsonError("", "integer " + text + " is out of range");
  const T nearest = tooLarge ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  JsonRepairs::Note("integer " + text + " is out of range; read as " + std::to_string(nearest));
  return nearest;
}

/// A JSON integer within the range of `T`; a fractional number is refused.
template <std::integral T>
requires(!std::same_as<T, bool>) void ReadJson(const OrderedJson& j, T& out) {
  if (int64_t whole = 0;
      j.is_number_float() && IntegralFloat(j, static_cast<double>(std::numeric_limits<T>::min()),
                                           static_cast<double>(std::numeric_limits<T>::max()), whole)) {
    out = static_cast<T>(whole);
    return;
  }
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    out = v > static_cast<uint64_t>(std::numeric_limits<T>::max()) ? OutOfRangeInteger<T>(j, true)
                                                                   : static_cast<T>(v);
    return;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (v < 0) {
        out = OutOfRangeInteger<T>(j, false);
        return;
      }
      if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        out = OutOfRangeInteger<T>(j, true);
        return;
      }
    } else {
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min())) {
        out = OutOfRangeInteger<T>(j, false);
        return;
      }
      if (v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        out = OutOfRangeInteger<T>(j, true);
        return;
      }
    }
    out = static_cast<T>(v);
    return;
  }
  throw JsonError("", "expected an integer, found " + JsonTypeName(j));
}

/// Enumerations are stored as their underlying integer; any value of that type is kept.
template <class E>
requires std::is_enum_v<E>
void ReadJson(const OrderedJson& j, E& out) {
  std::underlying_type_t<E> raw{};
  ReadJson(j, raw);
  out = static_cast<E>(raw);
}

/// Every element read in order; a fault names the element's index.
template <class T>
void ReadJson(const OrderedJson& j, std::vector<T>& out) {
  RequireArray(j);
  std::vector<T> read;
  read.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    T element{};
    try {
      const JsonRepairs::Step step(i);
      ReadJson(j[i], element);
    } catch (const JsonError& e) {
      throw e.Within(i);
    }
    read.push_back(std::move(element));
  }
  out = std::move(read);
}

/// Reads `object[name]` into `out` when the member exists; otherwise `out` keeps
/// its value. Returns whether the member was there.
template <class T>
bool ReadMember(const OrderedJson& object, std::string_view name, T& out) {
  const auto it = object.find(name);
  if (it == object.end()) return false;
  try {
    const JsonRepairs::Step step(name);
    ReadJson(*it, out);
  } catch (const JsonError& e) {
    throw e.Within(name);
  }
  return true;
}

/// Like ReadMember, but a missing member is a fault (a repair keeping `out` while
/// JsonRepairs is active).
template <class T>
void ReadRequiredMember(const OrderedJson& object, std::string_view name, T& out) {
  if (ReadMember(object, name, out)) return;
  const std::string missing = "member \"" + std::string(name) + "\" is missing";
  if (!JsonRepairs::Active()) throw JsonError("", missing);
  JsonRepairs::Note(missing + "; its default is kept");
}

}  // namespace toolkit
