#pragma once
// Object identity and liveness: Object, ObjectId, ObjectRegistry, CloneScope.
//
// Every scene object and component is an `Object`. Objects live in slots of one
// registry; an `ObjectId` names a slot and its generation, so an id taken before
// an object was destroyed resolves to nothing afterwards (the slot's generation
// has moved on). The typed handle built on ids is `Ref<T>` (ref.h).
//
// While a template is cloned (a CloneScope is open), each template part knows the
// id reserved for its copy, so references into the template can be redirected.

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no object"
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return generation != 0; }
  /// The id as one number (index high, generation low): the key to sort, hash or
  /// store it by (physics user data, hit sets, pools). FromKey gives the id back.
  constexpr uint64_t Key() const { return (uint64_t{index} << 32) | generation; }
  static constexpr ObjectId FromKey(uint64_t key) {
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
  }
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
  /// Inline: every Ref look-up comes here, a good part of a frame's calls.
  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static ObjectId Add(Object* object);
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static void Remove(ObjectId id);
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = UINT32_MAX;
  };
  // Constant-initialised: ready before any other static, gone after all of them, and
  // reached on every look-up without a first-use guard. Slot 0, made with the first
  // id, is never handed out. libc++ before 15 (the browser build's) has no constexpr
  // std::vector constructor: there the slots are set up with the first statics, which
  // is early enough, since no object is made before main, and the browser never runs
  // the statics' destructors.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
  static inline std::vector<Slot> slots_{};
#else
  static constinit inline std::vector<Slot> slots_{};
#endif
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

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  size_t operator()(const engine::ObjectId& id) const noexcept { return std::hash<uint64_t>{}(id.Key()); }
};
