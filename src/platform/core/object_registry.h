#pragma once
// Object identity and liveness: Object, ObjectId, ObjectRegistry, CloneScope.
//
// Every scene object and component is an `Object`. Objects live in slots of their
// scene's registry; an `ObjectId` names the registry, a slot and its generation, so
// an id taken before an object was destroyed resolves to nothing afterwards (the
// slot's generation has moved on), nor once its scene is gone. The typed handle built
// on ids is `Ref<T>` (ref.h).
//
// While a template is cloned (a CloneScope is open), each template part knows the
// id reserved for its copy, so references into the template can be redirected.

#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no object"
  uint32_t scene = 0;       ///< the registry (one per scene) that holds the slot; 0 for none
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return generation != 0; }
  /// The id within its scene as one number (index high, generation low): the key to
  /// sort, hash or store it by inside one scene (physics user data, hit sets).
  /// FromKey gives the id back, with the scene's registry tag.
  constexpr uint64_t Key() const { return (uint64_t{index} << 32) | generation; }
  static constexpr ObjectId FromKey(uint64_t key, uint32_t scene) {
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key), scene};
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
  /// Takes the slot reserved for `source`'s copy when a clone is open, a new one otherwise.
  void BindAsCopyOf(const Object& source);
  ObjectId id_;
  int32_t instanceId_;
  mutable ObjectId cloneTarget_;  ///< set on a template's parts while it is cloned
};

/// The slot table behind ids, one per scene (SceneState owns it), so that scenes on
/// different threads share nothing. An id carries its registry's tag, so any id
/// resolves through the registry that made it, whichever scene is current. A
/// registry is used by one thread at a time; only the table of registries is shared.
class ObjectRegistry {
 public:
  ObjectRegistry();
  ~ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  /// Inline: every Ref look-up comes here, a good part of a frame's calls.
  static Object* Resolve(ObjectId id) {
    const ObjectRegistry* r = table_[id.scene & kTableMask].load(std::memory_order_acquire);
    return r != nullptr && r->tag_ == id.scene ? r->Find(id) : nullptr;
  }
  Object* Find(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  /// The registry that new objects go into: the current scene's on this thread.
  static ObjectRegistry& Current();

  ObjectId Add(Object* object);
  ObjectId Reserve();
  void Bind(ObjectId id, Object* object);
  void Remove(ObjectId id);
  size_t LiveCount() const { return live_; }
  /// What the ids of this registry carry as their `scene`.
  uint32_t Tag() const { return tag_; }

  /// The registry that made `id`, or nullptr once it is gone.
  static ObjectRegistry* Of(ObjectId id) {
    ObjectRegistry* r = table_[id.scene & kTableMask].load(std::memory_order_acquire);
    return r != nullptr && r->tag_ == id.scene ? r : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = UINT32_MAX;
  };
  /// Registries alive at once: a tag is a table index (low bits) and a use count of
  /// that entry (high bits), so an id of a registry that is gone never resolves in
  /// the one that takes its place. Entry 0 is never used (tag 0 is "no scene").
  static constexpr uint32_t kTableBits = 12;
  static constexpr uint32_t kTableMask = (1u << kTableBits) - 1;
  static std::atomic<ObjectRegistry*> table_[1u << kTableBits];

  std::vector<Slot> slots_;  ///< slot 0 is never handed out
  uint32_t firstFree_ = UINT32_MAX;
  size_t live_ = 0;
  uint32_t tag_ = 0;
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
  /// The next object made on this thread (a clone's new component, made rather than
  /// copied) is `original`'s copy: it takes the slot reserved for it.
  static void NextTakesSlotOf(const Object& original) { nextCopyOf_ = &original; }
  /// The id a copied reference should hold.
  static ObjectId Remap(ObjectId id) {
    if (depth_ == 0 || !id) return id;
    const Object* o = ObjectRegistry::Resolve(id);
    return o != nullptr && o->cloneTarget_ ? o->cloneTarget_ : id;
  }

 private:
  friend class Object;
  // A clone runs start to end on one thread, in one scene.
  static inline thread_local int depth_ = 0;
  static inline thread_local const Object* nextCopyOf_ = nullptr;
};

}  // namespace engine
