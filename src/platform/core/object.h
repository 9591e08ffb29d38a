#pragma once
// Object identity and liveness.
//
// Every scene object and component is an `Object`. Objects live in slots of one
// registry; an `ObjectId` names a slot and its generation, so an id taken before
// an object was destroyed resolves to nothing afterwards (the slot's generation
// has moved on). `Ref<T>` is the typed, copyable handle built on that: it reads
// empty once its target is gone, and it is what components keep across frames.
//
// While a template is cloned, copying a `Ref` that points into the template
// yields a `Ref` to the matching part of the clone (see scene/instantiate.cpp).

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no object"
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return generation != 0; }
};

class Object {
 public:
  virtual ~Object();
  Object(Object&&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the run of the program; never reused. Pools key on it.
  int32_t InstanceId() const { return instanceId_; }
  ObjectId Id() const { return id_; }
  /// The name shown in log entries that name this object as their context.
  virtual std::string_view DebugName() const = 0;

 protected:
  Object();
  /// A copy is a new object. Inside a clone it takes the slot reserved for it.
  Object(const Object& source);

 private:
  friend class ObjectRegistry;
  friend class CloneScope;
  ObjectId id_;
  int32_t instanceId_;
  mutable ObjectId cloneTarget_;  ///< set on a template's parts while it is cloned
};

/// The slot table behind ids. Main thread only.
class ObjectRegistry {
 public:
  static Object* Resolve(ObjectId id);
  static ObjectId Add(Object* object);
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static void Remove(ObjectId id);
  static size_t LiveCount();
};

/// Active while a template is being cloned: ids of template parts map to their copies.
class CloneScope {
 public:
  CloneScope();
  ~CloneScope();
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;
  static bool Active() { return depth_ > 0; }
  static void SetTarget(const Object& original, ObjectId copy) { original.cloneTarget_ = copy; }
  static void ClearTarget(const Object& original) { original.cloneTarget_ = {}; }
  static ObjectId TargetOf(const Object& original) { return original.cloneTarget_; }
  /// The id a copied reference should hold.
  static ObjectId Remap(ObjectId id) {
    if (depth_ == 0 || !id) return id;
    const Object* o = ObjectRegistry::Resolve(id);
    return o != nullptr && o->cloneTarget_ ? o->cloneTarget_ : id;
  }

 private:
  static inline int depth_ = 0;
};

/// A handle to an object that may be destroyed. Tests false once it is.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target != nullptr ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  Ref(T& target) : id_(static_cast<const Object&>(target).Id()) {}
  Ref(const Ref& other) : id_(CloneScope::Remap(other.id_)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  Ref& operator=(const Ref& other) {
    id_ = other.id_;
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
