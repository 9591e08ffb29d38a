#pragma once
// Ref<T>: the typed, copyable handle to an object that may be destroyed. It reads
// empty once its target is gone, and it is what components keep across frames.
//
// While a template is cloned, every way of making or setting a `Ref` that points
// into the template yields a `Ref` to the matching part of the clone: the copy
// constructor, assignment, the converting constructor from a `Ref` of a derived
// type, and a `Ref` made from a pointer or reference to a template part (so an
// assignment in a copy constructor's body is redirected too). See
// scene/instantiate.cpp. Outside a clone all of these copy the id unchanged.

#include <cstddef>
#include <type_traits>

#include "platform/core/object_registry.h"

namespace engine {

/// A handle to an object that may be destroyed. Tests false once it is.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target)
      : id_(target != nullptr ? CloneScope::Remap(static_cast<const Object*>(target)->Id()) : ObjectId{}) {}
  Ref(T& target) : id_(CloneScope::Remap(static_cast<const Object&>(target).Id())) {}
  Ref(const Ref& other) : id_(CloneScope::Remap(other.id_)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(CloneScope::Remap(other.Id())) {}
  Ref& operator=(const Ref& other) {
    id_ = CloneScope::Remap(other.id_);
    return *this;
  }

  T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }
  /// True when the handle was ever set, whether or not its target still lives.
  bool IsSet() const { return static_cast<bool>(id_); }
  void Reset() { id_ = {}; }
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

}  // namespace engine
