#include "platform/core/object_registry.h"

#include <cassert>
#include <mutex>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_state.h"

namespace engine {
namespace {

// Never reused, across every scene and thread.
std::atomic<int32_t> gNextInstanceId{1};

// The free entries of the registry table and each entry's use count. Taken only when
// a scene is made or destroyed.
struct Table {
  std::mutex mutex;
  std::vector<uint32_t> uses = std::vector<uint32_t>(1u << 12, 0);
  uint32_t next = 1;  // entry 0 is never used
  std::vector<uint32_t> free;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

std::atomic<ObjectRegistry*> ObjectRegistry::table_[1u << ObjectRegistry::kTableBits] = {};

ObjectRegistry::ObjectRegistry() {
  Table& t = TheTable();
  const std::lock_guard lock(t.mutex);
  uint32_t entry = 0;
  if (!t.free.empty()) {
    entry = t.free.back();
    t.free.pop_back();
  } else if (t.next <= kTableMask) {
    entry = t.next++;
  }
  // More live scenes than the table holds is a programming error: the ids of such a
  // registry resolve nowhere (its objects still work, their handles read empty).
  assert(entry != 0 && "too many scenes alive at once");
  if (entry == 0) return;
  // The use count lives above the index bits; 0 there is skipped so a tag is never 0.
  uint32_t use = ++t.uses[entry] & ((1u << (32 - kTableBits)) - 1);
  if (use == 0) use = t.uses[entry] = 1;
  tag_ = entry | (use << kTableBits);
  table_[entry].store(this, std::memory_order_release);
}

ObjectRegistry::~ObjectRegistry() {
  if (tag_ == 0) return;
  const uint32_t entry = tag_ & kTableMask;
  Table& t = TheTable();
  const std::lock_guard lock(t.mutex);
  table_[entry].store(nullptr, std::memory_order_release);
  t.free.push_back(entry);
}

ObjectId ObjectRegistry::Reserve() {
  uint32_t index;
  if (firstFree_ != UINT32_MAX) {
    index = firstFree_;
    firstFree_ = slots_[index].nextFree;
  } else {
    if (slots_.empty()) slots_.push_back(Slot{});  // slot 0
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  Slot& s = slots_[index];
  s.object = nullptr;
  s.nextFree = UINT32_MAX;
  return {index, s.generation, tag_};
}

void ObjectRegistry::Bind(ObjectId id, Object* object) {
  assert(id.scene == tag_ && id.index < slots_.size() && slots_[id.index].generation == id.generation);
  slots_[id.index].object = object;
  ++live_;
}

ObjectId ObjectRegistry::Add(Object* object) {
  const ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void ObjectRegistry::Remove(ObjectId id) {
  if (id.scene != tag_ || id.index == 0 || id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  if (s.generation != id.generation) return;
  if (s.object != nullptr) --live_;
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // 0 stays "none"
  s.nextFree = firstFree_;
  firstFree_ = id.index;
}

ObjectRegistry& ObjectRegistry::Current() {
  return SceneState::Current().Registry();
}

Object::Object() : instanceId_(gNextInstanceId++) {
  if (const Object* source = CloneScope::nextCopyOf_) {
    CloneScope::nextCopyOf_ = nullptr;
    BindAsCopyOf(*source);
  } else {
    id_ = ObjectRegistry::Current().Add(this);
  }
}

Object::Object(const Object& source) : instanceId_(gNextInstanceId++) {
  BindAsCopyOf(source);
}

void Object::BindAsCopyOf(const Object& source) {
  ObjectRegistry* target =
      CloneScope::Active() && source.cloneTarget_ ? ObjectRegistry::Of(source.cloneTarget_) : nullptr;
  if (target != nullptr && target->Find(source.cloneTarget_) == nullptr) {
    id_ = source.cloneTarget_;
    target->Bind(id_, this);
  } else {
    id_ = ObjectRegistry::Current().Add(this);
  }
}

Object::~Object() {
  if (ObjectRegistry* registry = ObjectRegistry::Of(id_)) registry->Remove(id_);
}

CloneScope::CloneScope() {
  ++depth_;
}
CloneScope::~CloneScope() {
  --depth_;
}

}  // namespace engine
