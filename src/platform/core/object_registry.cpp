/*
 * Ties slots to object lifetimes: the Object constructors take one and the destructor gives it
 * back. Freed slots form a linked list through nextFree, and the most recently freed is reused
 * first. Reserve and Bind are separate steps so that an id can exist before its object does.
 */
#include <cassert>
#include <vector>

#include "platform/core/ref.h"

namespace engine {
namespace {

struct Registry {
  uint32_t firstFree = UINT32_MAX;
  size_t live = 0;
  int32_t nextInstanceId = 1;
};

// Constant-initialised, like the slots (see ObjectRegistry).
constinit Registry gRegistry;

Registry& R() {
  return gRegistry;
}

}  // namespace

ObjectId ObjectRegistry::Reserve() {
  Registry& r = R();
  uint32_t index;
  if (r.firstFree != UINT32_MAX) {
    index = r.firstFree;
    r.firstFree = slots_[index].nextFree;
  } else {
    if (slots_.empty()) slots_.push_back(Slot{});  // slot 0
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  Slot& s = slots_[index];
  s.object = nullptr;
  s.nextFree = UINT32_MAX;
  return {index, s.generation};
}

void ObjectRegistry::Bind(ObjectId id, Object* object) {
  Registry& r = R();
  assert(id.index < slots_.size() && slots_[id.index].generation == id.generation);
  slots_[id.index].object = object;
  ++r.live;
}

ObjectId ObjectRegistry::Add(Object* object) {
  const ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void ObjectRegistry::Remove(ObjectId id) {
  Registry& r = R();
  if (id.index == 0 || id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  // A stale id stops here, so it cannot free a slot that has a new owner. Removing {5, 1} makes
  // the next Reserve return {5, 2}.
  if (s.generation != id.generation) return;
  // A slot reserved but never bound was not counted as live.
  if (s.object != nullptr) --r.live;
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // 0 stays "none"
  s.nextFree = r.firstFree;
  r.firstFree = id.index;
}

size_t ObjectRegistry::LiveCount() {
  return R().live;
}

Object::Object() : id_(ObjectRegistry::Add(this)), instanceId_(R().nextInstanceId++) {}

Object::Object(const Object& source) : instanceId_(R().nextInstanceId++) {
  // Only the first copy can take the reserved slot; while that copy lives, another copy of the
  // same source gets a new one.
  if (CloneScope::Active() && source.cloneTarget_ &&
      ObjectRegistry::Resolve(source.cloneTarget_) == nullptr) {
    id_ = source.cloneTarget_;
    ObjectRegistry::Bind(id_, this);
  } else {
    id_ = ObjectRegistry::Add(this);
  }
}

Object::~Object() {
  ObjectRegistry::Remove(id_);
}

CloneScope::CloneScope() {
  ++depth_;
}
CloneScope::~CloneScope() {
  --depth_;
}

}  // namespace engine
