#pragma once
// The fields of a component type, declared once where the type is declared, each
// with its kind:
//
//   Designer    what a template, a data file or a layout sets: copied into a clone
//   Reference   a Ref<T> (or a list of them) to another object or component: copied
//               into a clone, pointing at the clone's own part when its target lies
//               inside the cloned template, at the same target otherwise
//   RunTime     what the component works out while it plays (counters, flags, caches,
//               lists of live objects, machines bound to `this`): a clone starts with
//               the value a newly made component has
//
// A type describes itself with a static Fields(), its base's fields first:
//
//   class Door final : public CoreBehaviour {
//     ENGINE_COMPONENT(Door)
//    public:
//     int32_t nbrTileToUnlock = 0;
//     engine::Ref<Zone> zone;
//     static constexpr auto Fields() {
//       return engine::FieldsOf<Door>(CoreBehaviour::Fields(),
//                                     engine::Designer<&Door::nbrTileToUnlock>("nbrTileToUnlock"),
//                                     engine::Reference<&Door::zone>("zone"),
//                                     engine::RunTime<&Door::tilesSeen_>("tilesSeen"));
//     }
//    private:
//     int32_t tilesSeen_ = 0;
//   };
//
// A described type is cloned from the description (a new component, then its
// designer-set fields and references copied; see CloneOf in component.h), so it
// needs a default constructor and no copy constructor of its own. A type without a
// description (its Fields() missing, or only inherited) is cloned by its copy
// constructor. Tools read the description through Component::DescribedFields():
// the developer inspector shows each field's value as text, and the clone check
// (tests) sees that every byte of a type's own members belongs to a described field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"

namespace engine {

class Component;

enum class FieldKind : uint8_t { Designer, Reference, RunTime };

/// Where a field sits in its component (for the check that every member is described).
struct FieldPlace {
  size_t offset = 0;  ///< from the start of the Component part
  size_t size = 0;
  size_t align = 1;
};

/// One field as tools see it, whatever its type.
struct FieldInfo {
  std::string_view name;
  FieldKind kind;
  /// The value as one line of text ("3", "true", "(1, 0, 2)", "Door", "none", "[4]").
  std::string (*text)(const Component&);
  FieldPlace (*place)(const Component&);
  /// Changes the value to another one of its type (a number + 1, a flag flipped, a text
  /// lengthened, a list grown); false when the type has no such change. For the
  /// checks that a clone holds its original's designer-set values.
  bool (*nudge)(Component&);
  /// A single reference's target id (empty for any other field).
  ObjectId (*target)(const Component&);
};

std::string_view FieldKindName(FieldKind kind);

// The text of the values the inspector knows; the rest show as "...".
std::string FieldText(bool value);
std::string FieldText(int64_t value);
std::string FieldText(uint64_t value);
std::string FieldText(double value);
std::string FieldText(std::string_view value);
std::string FieldTextOfObject(ObjectId id);  ///< a Ref's target: its name, or "none"
std::string FieldTextOfList(size_t size);
std::string FieldTextOfVector(double x, double y, double z);
std::string FieldTextOfVector(double x, double y);

namespace detail {

template <class M>
struct MemberOf;
template <class C, class V>
struct MemberOf<V C::*> {
  using Class = C;
  using Value = V;
};

template <class V>
inline constexpr bool kIsRef = false;
template <class U>
inline constexpr bool kIsRef<Ref<U>> = true;

template <class V>
concept RefOrRefs = kIsRef<V> || requires {
  requires kIsRef<typename V::value_type>;
};

template <class V>
concept ListLike = requires(const V& v) {
  v.size();
  v.begin();
  typename V::value_type;
}
&&!std::is_convertible_v<V, std::string_view>;

template <class V>
concept Xy = requires(const V& v) {
  v.x;
  v.y;
};
template <class V>
concept Xyz = Xy<V> && requires(const V& v) {
  v.z;
};

template <class V>
concept Growable = requires(V& v) {
  typename V::value_type;
  v.emplace_back();
};
template <class V>
concept NumericXy = Xy<V> && std::is_arithmetic_v<decltype(V::x)>;

template <class V>
std::string ValueText(const V& v) {
  if constexpr (std::is_same_v<V, bool>) {
    return FieldText(v);
  } else if constexpr (std::is_enum_v<V>) {
    return FieldText(static_cast<int64_t>(v));
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
    return FieldText(static_cast<int64_t>(v));
  } else if constexpr (std::is_integral_v<V>) {
    return FieldText(static_cast<uint64_t>(v));
  } else if constexpr (std::is_floating_point_v<V>) {
    return FieldText(static_cast<double>(v));
  } else if constexpr (std::is_pointer_v<V>) {
    return v != nullptr ? "set" : "none";  // never followed: it may point at anything
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return FieldText(std::string_view(v));
  } else if constexpr (kIsRef<V>) {
    return FieldTextOfObject(v.Id());
  } else if constexpr (ListLike<V>) {
    return FieldTextOfList(v.size());
  } else if constexpr (Xyz<V>) {
    return FieldTextOfVector(v.x, v.y, v.z);
  } else if constexpr (Xy<V>) {
    return FieldTextOfVector(v.x, v.y);
  } else {
    return "...";
  }
}

template <class V>
bool NudgeValue(V& v) {
  if constexpr (std::is_same_v<V, bool>) {
    v = !v;
    return true;
  } else if constexpr (std::is_arithmetic_v<V>) {
    v = static_cast<V>(v + 1);
    return true;
  } else if constexpr (std::is_enum_v<V>) {
    v = static_cast<V>(static_cast<std::underlying_type_t<V>>(v) + 1);
    return true;
  } else if constexpr (std::is_same_v<V, std::string>) {
    v += "+";
    return true;
  } else if constexpr (Growable<V>) {
    v.emplace_back();
    return true;
  } else if constexpr (NumericXy<V>) {
    v.x += 1;
    return true;
  } else {
    return false;
  }
}

}  // namespace detail

/// One described field: the member `M` of its class (or of a base of it), with its kind.
template <FieldKind K, auto M>
struct Field {
  using Class = typename detail::MemberOf<decltype(M)>::Class;
  using Value = typename detail::MemberOf<decltype(M)>::Value;
  static constexpr FieldKind kKind = K;
  static constexpr auto kMember = M;
  std::string_view name;

  static const Value& Of(const Component& c) { return static_cast<const Class&>(c).*M; }
  static Value& Of(Component& c) { return static_cast<Class&>(c).*M; }
  static std::string Text(const Component& c) { return detail::ValueText(Of(c)); }
  static FieldPlace Place(const Component& c) {
    const auto* base = reinterpret_cast<const unsigned char*>(&c);
    const auto* at = reinterpret_cast<const unsigned char*>(&Of(c));
    return {static_cast<size_t>(at - base), sizeof(Value), alignof(Value)};
  }
  static bool Nudge(Component& c) {
    if constexpr (K == FieldKind::Designer)
      return detail::NudgeValue(Of(c));
    else
      return false;
  }
  static ObjectId Target(const Component& c) {
    if constexpr (detail::kIsRef<Value>)
      return Of(c).Id();
    else
      return {};
  }
  constexpr FieldInfo Info() const { return {name, K, &Text, &Place, &Nudge, &Target}; }
};

/// A value the designers set (copied into a clone).
template <auto M>
constexpr Field<FieldKind::Designer, M> Designer(std::string_view name) {
  return {name};
}
/// A reference to another object or component: a Ref<T>, or a list of them.
template <auto M>
constexpr Field<FieldKind::Reference, M> Reference(std::string_view name) {
  using V = typename detail::MemberOf<decltype(M)>::Value;
  static_assert(detail::RefOrRefs<V>, "a Reference field is a Ref<T> or a list of Ref<T>");
  return {name};
}
/// State worked out while the component plays: a clone starts it afresh.
template <auto M>
constexpr Field<FieldKind::RunTime, M> RunTime(std::string_view name) {
  return {name};
}

/// The fields of component type `Owner`, its bases' included.
template <class Owner, class... Fs>
struct FieldList {
  using Type = Owner;
  std::tuple<Fs...> fields;

  static constexpr size_t size() { return sizeof...(Fs); }
  /// Calls `f(field)` for each field, in the order listed.
  template <class F>
  constexpr void ForEach(F&& f) const {
    std::apply([&](const auto&... field) { (f(field), ...); }, fields);
  }
  constexpr std::array<FieldInfo, sizeof...(Fs)> Infos() const {
    return std::apply(
        [](const auto&... field) { return std::array<FieldInfo, sizeof...(Fs)>{field.Info()...}; }, fields);
  }
};

namespace detail {
template <class F>
constexpr auto AsTuple(const F& field) {
  return std::tuple<F>(field);
}
template <class O, class... Fs>
constexpr auto AsTuple(const FieldList<O, Fs...>& list) {
  return list.fields;
}
template <class Owner, class... Fs>
constexpr FieldList<Owner, Fs...> ListOf(std::tuple<Fs...> fields) {
  return {std::move(fields)};
}
}  // namespace detail

/// The description of `Owner`: fields and the lists of its bases, in order.
template <class Owner, class... Parts>
constexpr auto FieldsOf(const Parts&... parts) {
  return detail::ListOf<Owner>(std::tuple_cat(detail::AsTuple(parts)...));
}

/// Whether `T` describes its own fields (not only its base's).
template <class T>
concept DescribedComponent = requires {
  T::Fields();
}
&&std::is_same_v<typename decltype(T::Fields())::Type, T>;

/// What Component::DescribedFields() gives: the fields of the component's own type.
struct FieldTable {
  std::span<const FieldInfo> fields;
  bool described = false;  ///< false: the type is cloned by its copy constructor
  size_t size = 0;         ///< sizeof and alignof of the type, for UndescribedBytes
  size_t align = 1;
  /// A new component of the type, on no object (what a clone's run-time state is
  /// compared with); null for a type without a description.
  std::unique_ptr<Component> (*make)() = nullptr;
};

/// The described fields of `T` as tools see them (none for a type without a description).
template <class T>
FieldTable FieldTableOf() {
  if constexpr (DescribedComponent<T>) {
    static constexpr auto table = T::Fields().Infos();
    return {table, true, sizeof(T), alignof(T), [] { return std::unique_ptr<Component>(new T); }};
  } else {
    return {{}, false, sizeof(T), alignof(T), nullptr};
  }
}

/// For the clone check: the first stretch of `component`'s own members (those past
/// Component's) that no described field covers, as "bytes A-B of Door" ("" when every
/// member is described). A member small enough to hide in another one's alignment
/// padding is not seen.
std::string UndescribedBytes(const Component& component);

}  // namespace engine
