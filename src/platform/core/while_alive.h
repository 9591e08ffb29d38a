#pragma once
// WhileAlive: an event listener that reaches its object only while the object lives.
//
//   onGameOver.Add(engine::WhileAlive<&AppController::OnGameOver>(this));
//   onWin.Add(engine::WhileAlive(this, [](Player& p, Character& c, WinZone& z) { p.Win(c, z); }));
//
// The listener calls the member function (first form) or `call(object, args...)`
// (second form) when the event fires, and does nothing once the object has been
// destroyed: the event may outlive whoever listens to it. It holds the object's id,
// not a pointer, and is small and trivially copyable when `call` is a lambda without
// captures, so the event keeps it in place without allocating.

#include <functional>
#include <utility>

#include "platform/core/object_registry.h"

namespace engine {

template <class T, class F>
auto WhileAlive(T* target, F call) {
  const ObjectId id = target != nullptr ? static_cast<const Object*>(target)->Id() : ObjectId{};
  return [id, call](auto&&... args) {
    // The id names `target` itself, so the object it resolves to is a T.
    if (auto* object = static_cast<T*>(ObjectRegistry::Resolve(id)))
      std::invoke(call, *object, std::forward<decltype(args)>(args)...);
  };
}

template <auto Method, class T>
auto WhileAlive(T* target) {
  return WhileAlive(target, [](T& object, auto&&... args) {
    std::invoke(Method, object, std::forward<decltype(args)>(args)...);
  });
}

}  // namespace engine
