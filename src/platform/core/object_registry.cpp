#include <cassert>
#include <vector>

#include "platform/core/ref.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = UINT32_MAX;
};

struct Registry {
  std::vector<Slot> slots;  // slot 0, made with the first id, is never handed out
  uint32_t firstFree = UINT32_MAX;
  size_t live = 0;
  int32_t nextInstanceId = 1;
};

// Constant-initialised: ready before any other static, gone after all of them, and
// reached on every Ref lookup without a first-use guard.
constinit Registry gRegistry;

Registry& R() {
  return gRegistry;
}

}  // namespace

Object* ObjectRegistry::Resolve(ObjectId id) {
  const Registry& r = R();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

ObjectId ObjectRegistry::Reserve() {
  Registry& r = R();
  uint32_t index;
  if (r.firstFree != UINT32_MAX) {
    index = r.firstFree;
    r.firstFree = r.slots[index].nextFree;
  } else {
    if (r.slots.empty()) r.slots.push_back(Slot{});  // slot 0
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  Slot& s = r.slots[index];
  s.object = nullptr;
  s.nextFree = UINT32_MAX;
  return {index, s.generation};
}

void ObjectRegistry::Bind(ObjectId id, Object* object) {
  Registry& r = R();
  assert(id.index < r.slots.size() && r.slots[id.index].generation == id.generation);
  r.slots[id.index].object = object;
  ++r.live;
}

ObjectId ObjectRegistry::Add(Object* object) {
  const ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void ObjectRegistry::Remove(ObjectId id) {
  Registry& r = R();
  if (id.index == 0 || id.index >= r.slots.size()) return;
  Slot& s = r.slots[id.index];
  if (s.generation != id.generation) return;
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
