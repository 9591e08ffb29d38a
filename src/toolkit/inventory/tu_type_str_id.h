#pragma once
// TUTypeStrId<EnumType>: the key of a count in an inventory, a category from an
// enumeration plus an item id inside it ("" for categories with a single item).
//
// Two keys are equal when category and id are equal (ids compared byte for byte,
// case-sensitive); the hash agrees with that, so a key built anew finds the
// entry stored under an equal static key. Serialized as {"type":<int>,"id":<string>} (inventory_json.h).

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace toolkit {

template <class EnumType>
requires std::is_enum_v<EnumType>
class TUTypeStrId {
 public:
  using Category = EnumType;

  EnumType type{};
  std::string id;

  constexpr TUTypeStrId() = default;
  TUTypeStrId(EnumType type_, std::string id_) : type(type_), id(std::move(id_)) {}
  /// Usable in constant initialisation (static keys).
  constexpr TUTypeStrId(EnumType type_, const char* id_) : type(type_), id(id_) {}

  /// Equal categories and equal ids.
  friend bool operator==(const TUTypeStrId& a, const TUTypeStrId& b) {
    return a.type == b.type && a.id == b.id;
  }

  /// Combines the category and the id; equal keys hash alike.
  size_t Hash() const {
    const size_t h =
        std::hash<std::underlying_type_t<EnumType>>{}(static_cast<std::underlying_type_t<EnumType>>(type));
    // The boost-style mix keeps (1, "a") and (0, "b") apart better than a plain xor.
    return h ^ (std::hash<std::string>{}(id) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};

/// The hash functor for dictionaries keyed by TUTypeStrId (or any type with Hash()).
struct KeyHash {
  template <class K>
  size_t operator()(const K& key) const {
    return key.Hash();
  }
};

}  // namespace toolkit
