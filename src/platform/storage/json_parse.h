#pragma once
// ParseJsonChecked<J>(text): one JSON document read in a single linear pass, held to
// the limits of json_limits.h, into nlohmann's json or ordered_json.
//
//   JsonParseFault     where (a JSON pointer, "" for the whole text) and why a text
//                      was refused: a syntax error or a number out of range, a member
//                      given twice (`duplicate` names it), a NUL byte, nesting deeper
//                      than kMaxJsonDepth
//
// Why not nlohmann's parse with a callback: its callback parser scans the parent
// container after every object it closes, so an array of n objects costs n^2 (a save
// of 150,000 keys took 3.2 s), and ordered_json's objects look each new member up
// among all the earlier ones. Here every value is appended where it belongs once its
// member name is known to be new, so reading costs the length of the text.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/storage/json_limits.h"

namespace engine {

/// A member name as a JSON pointer token ("~" -> "~0", "/" -> "~1").
inline std::string EscapeJsonPointerToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (const char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

class JsonParseFault : public std::runtime_error {
 public:
  JsonParseFault(std::string pointer, std::string reason, std::optional<std::string> duplicate = {})
      : std::runtime_error(pointer.empty() ? reason : pointer + ": " + reason),
        pointer(std::move(pointer)),
        reason(std::move(reason)),
        duplicate(std::move(duplicate)) {}
  std::string pointer;
  std::string reason;
  std::optional<std::string> duplicate;  ///< the member given twice, for that fault
};

namespace json_parse_detail {

/// nlohmann's messages start with "[json.exception.parse_error.101] "; the id means nothing to a reader.
inline std::string WithoutExceptionId(const char* what) {
  std::string_view text(what);
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find("] ");
    if (close != std::string_view::npos) text.remove_prefix(close + 2);
  }
  return std::string(text);
}

/// nlohmann's SAX interface, building the document as it goes.
template <class J>
class Builder {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  bool null() { return Add(J(nullptr)) != nullptr; }
  bool boolean(bool v) { return Add(J(v)) != nullptr; }
  bool number_integer(number_integer_t v) { return Add(J(v)) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Add(J(v)) != nullptr; }
  bool number_float(number_float_t v, const string_t&) { return Add(J(v)) != nullptr; }
  bool string(string_t& v) { return Add(J(std::move(v))) != nullptr; }
  bool binary(binary_t& v) { return Add(J::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) { return Open(J::object(), true); }
  bool start_array(std::size_t) { return Open(J::array(), false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(string_t& name) {
    Frame& f = frames_.back();
    if (!f.keys.insert(name).second) {
      std::string at = Pointer(frames_.size() - 1) + "/" + EscapeJsonPointerToken(name);
      throw JsonParseFault(std::move(at), "member \"" + name + "\" is given twice", name);
    }
    f.key = name;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    throw JsonParseFault("", "not valid JSON: " + WithoutExceptionId(e.what()));
  }

  J Take() { return std::move(root_); }

 private:
  struct Frame {
    J* node;
    bool object;
    std::string key;   ///< the member being read, for objects
    size_t count = 0;  ///< elements so far, for arrays
    std::unordered_set<std::string> keys;
  };

  /// The pointer of the element being read in each of the first `frames` frames.
  std::string Pointer(size_t frames) const {
    std::string path;
    for (size_t i = 0; i < frames; ++i) {
      const Frame& f = frames_[i];
      path += "/" + (f.object ? EscapeJsonPointerToken(f.key) : std::to_string(f.count - 1));
    }
    return path;
  }

  /// Puts `value` where the text has it and returns where it now lives. Pointers into
  /// a container stay valid: nothing is added to it while one of its elements is open.
  J* Add(J&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.object) {
      auto& members = *f.node->template get_ptr<typename J::object_t*>();
      if constexpr (requires { members.emplace_back(f.key, std::move(value)); }) {
        // ordered_json: the member is known to be new, no search among the others.
        members.emplace_back(f.key, std::move(value));
        return &members.back().second;
      } else {
        return &members.emplace(f.key, std::move(value)).first->second;
      }
    }
    auto& elements = *f.node->template get_ptr<typename J::array_t*>();
    ++f.count;
    elements.push_back(std::move(value));
    return &elements.back();
  }
  /// The pointer of the value about to be added.
  std::string PointerOfNext() const {
    if (frames_.empty()) return {};
    const Frame& f = frames_.back();
    return Pointer(frames_.size() - 1) + "/" +
           (f.object ? EscapeJsonPointerToken(f.key) : std::to_string(f.count));
  }
  bool Open(J&& container, bool object) {
    if (frames_.size() >= static_cast<size_t>(kMaxJsonDepth))
      throw JsonParseFault(PointerOfNext(), TooDeepFault());
    J* node = Add(std::move(container));
    frames_.push_back(Frame{node, object, {}, 0, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  J root_;
  std::vector<Frame> frames_;
};

}  // namespace json_parse_detail

/// Parses `text` as one JSON document; throws JsonParseFault.
template <class J>
J ParseJsonChecked(std::string_view text) {
  if (std::string nul = NulByteFault(text); !nul.empty()) throw JsonParseFault("", "not valid JSON: " + nul);
  json_parse_detail::Builder<J> builder;
  J::sax_parse(text.begin(), text.end(), &builder);
  return builder.Take();
}

}  // namespace engine
