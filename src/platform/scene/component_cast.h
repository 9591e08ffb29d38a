#pragma once
// ComponentCast<T>(component): the component as a T, or null. The same answer as
// dynamic_cast, for what a search by type asks of every component it passes.
//
// A lookup by type (GetComponent<T>, a walk of the interface for graphics, a search
// for pooled objects through a whole level) mostly asks components that are not a
// T, and a failed dynamic_cast climbs the whole line of the component's bases,
// comparing type names. Here every concrete component class has a small dense id
// (given by ENGINE_COMPONENT the first time the class is attached), and each T
// keeps one answer per id: worked out by dynamic_cast the first time a class is
// asked about, then read from a fixed table. A T that derives from Component is
// then reached by static_cast (components have one line of bases, see
// component.h); an interface beside Component (a cross-cast) still goes through
// dynamic_cast, for the classes that are one.
//
// The tables are fixed arrays (no allocation on a first answer, which may come
// in the middle of play); classes past kMaxComponentTypes ids simply ask
// dynamic_cast each time. Like the rest of a scene, lookups run on one thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

/// Ids for component classes: dense, from 0, in the order classes are first attached.
inline constexpr uint32_t kMaxComponentTypes = 1024;
uint32_t NextComponentTypeId();

/// The id of component class `T` (ENGINE_COMPONENT's ComponentTypeId()).
template <class T>
uint32_t ComponentTypeIdOf() {
  static const uint32_t id = NextComponentTypeId();
  return id;
}

namespace detail {
/// Per target type: for each component class id, 0 unknown, 1 a T, 2 not a T. Shared by
/// every scene and thread: an answer never changes once found, so relaxed access does.
template <class T>
inline std::array<std::atomic<uint8_t>, kMaxComponentTypes> castAnswers{};
}  // namespace detail

/// The component as a T, or null (a const T for a const component). `C` is Component,
/// left to the template so that this header needs no complete Component.
template <class T, class C>
std::conditional_t<std::is_const_v<C>, const T, T>* ComponentCast(C* c) {
  using Target = std::conditional_t<std::is_const_v<C>, const T, T>;
  if (c == nullptr) return nullptr;
  const uint32_t type = c->TypeId();
  if (type >= kMaxComponentTypes) return dynamic_cast<Target*>(c);
  std::atomic<uint8_t>& slot = detail::castAnswers<std::remove_cv_t<T>>[type];
  uint8_t answer = slot.load(std::memory_order_relaxed);
  if (answer == 0) {
    answer = dynamic_cast<Target*>(c) != nullptr ? 1 : 2;
    slot.store(answer, std::memory_order_relaxed);
  }
  if (answer == 2) return nullptr;
  if constexpr (std::is_base_of_v<std::remove_cv_t<C>, std::remove_cv_t<T>>) {
    return static_cast<Target*>(c);
  } else {
    return dynamic_cast<Target*>(c);
  }
}

}  // namespace engine
