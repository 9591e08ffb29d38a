/*
 * Hands out clones of templates from one pool per template and takes them back, so that play can
 * reuse objects. The static calls use the registered manager, and clone or destroy plainly when
 * pooling does not apply. A request finds its pool by the template's instance id, takes the oldest
 * living free clone or makes a new one, places it and calls Use. A release moves the clone from
 * the used set to the back of the free queue, deactivates and reparents it, then calls Release.
 * AwakeInstance fills the pools from the preload list, and Clear destroys their clones on quit or
 * destruction.
 */
#include "toolkit/pooling/pools_manager.h"

#include <string>
#include <utility>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "toolkit/components/components_utils.h"

namespace toolkit {

// --- static face -------------------------------------------------------------------

engine::GameObject& PoolsManager::InstantiatePrefab(const engine::GameObject& prefab,
                                                    engine::Transform* parent,
                                                    const engine::Vector3& position,
                                                    const engine::Quaternion& rotation, bool startActive) {
  engine::Scene& scene = prefab.Scene();
  if (scene.IsPlaying()) {
    PoolsManager* manager = Instance();
    // A template that already has a pool names its PooledObject there: the
    // common case skips the search among the template's components.
    Pool* pool = manager != nullptr ? manager->GetPoolId(prefab.InstanceId()) : nullptr;
    PooledObject* pooled = pool != nullptr ? pool->prefab.Get() : nullptr;
    // Reached on a template's first use, when it has no pool yet, and also when the pool's handle
    // to its template no longer resolves.
    if (pooled == nullptr) pooled = prefab.GetComponent<PooledObject>();
    if (pooled != nullptr) {
      if (manager != nullptr) {
        Pool& target = pool != nullptr ? *pool : manager->GetPoolFromPrefab(*pooled);
        return manager->TakeFromPool(target, *pooled, parent, position, rotation, startActive)
            .GetGameObject();
      }
      engine::Log::Warning(
          "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene", &prefab);
    }
  }
  engine::GameObject& clone = scene.Instantiate(prefab, parent);
  clone.GetTransform().SetLocalPosition(position);
  clone.GetTransform().SetLocalRotation(rotation);
  clone.SetActive(startActive);
  return clone;
}

void PoolsManager::Prewarm(const engine::GameObject& prefab, int32_t count) {
  PoolsManager* manager = Instance();
  if (!prefab.Scene().IsPlaying() || manager == nullptr) return;
  PooledObject* pooled = prefab.GetComponent<PooledObject>();
  if (pooled == nullptr) return;
  Pool& pool = manager->GetPoolFromPrefab(*pooled);
  // Free entries of clones destroyed directly are dead: they do not count.
  auto held = static_cast<int64_t>(pool.usedObjets.size());
  pool.freeObjects.ForEach([&held](const engine::Ref<PooledObject>& ref) {
    if (const PooledObject* free = ref.Get(); free != nullptr && !detail::IsDoomed(free->GetGameObject()))
      ++held;
  });
  // Also covers a zero or negative count, since held is at least 0; the casts to size_t below
  // therefore see a positive number. With 3 clones used, 2 living free ones and a count of 8, held
  // is 5 and three clones are made.
  if (held >= count) return;
  pool.freeObjects.reserve(static_cast<size_t>(count));
  pool.spareUsedNodes.reserve(static_cast<size_t>(count));
  if (engine::Transform* container = manager->poolsContainer.Get())
    // Twice the room: the container's children slide (taken at the front, returned
    // at the back), and its list gives the front room back only once that room is
    // as large as the children.
    container->ReserveChildren(2 * (container->ChildCount() + count));
  manager->GrowPool(pool, *pooled, static_cast<int32_t>(count - held));
}

void PoolsManager::ReleaseObject(engine::GameObject& obj) {
  PooledObject* pooled = obj.GetComponent<PooledObject>();
  PoolsManager* manager = Instance();
  if (pooled != nullptr && pooled->PoolId() != -1 && manager != nullptr) {
    // The argument's type picks the private instance overload here, the one that does the pool
    // bookkeeping; it is not a recursive call.
    manager->ReleaseObject(*pooled);
    return;
  }
  obj.Scene().Destroy(obj);
}

void PoolsManager::ReleasePooledObject(PooledObject& pooledObject) {
  PoolsManager* manager = Instance();
  if (manager != nullptr && pooledObject.PoolId() != -1) {
    manager->ReleaseObject(pooledObject);
    return;
  }
  pooledObject.Scene().Destroy(pooledObject.GetGameObject());
}

void PoolsManager::ReleaseAllPooledChildren(engine::Transform& parent) {
  std::vector<PooledObject*> found;
  parent.GetGameObject().GetComponentsInChildren<PooledObject>(found, true);
  // Handles: releasing one object may destroy another found here (outside play).
  std::vector<engine::Ref<PooledObject>> pooled(found.begin(), found.end());
  for (const auto& ref : pooled) {
    PooledObject* p = ref.Get();
    // Used is read when the object's turn comes, so one already released by an earlier step is
    // passed over without a warning. A PooledObject that belongs to no pool starts as used with id
    // -1, so it is destroyed rather than pooled.
    if (p != nullptr && p->Used()) ReleasePooledObject(*p);
  }
}

// The handle is taken by value, so it lives in the routine itself across the wait, and it is
// resolved again afterwards because the object may have been destroyed meanwhile.
engine::Routine PoolsManager::DelayReleaseObject(engine::Ref<engine::GameObject> go, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (engine::GameObject* object = go.Get()) ReleaseObject(*object);
  co_await engine::NextFrame{};
}

// --- pools -------------------------------------------------------------------------

int32_t PoolsManager::GetPrefabPoolId(const PooledObject& prefab) const {
  return prefab.GetGameObject().InstanceId();
}

PoolsManager::Pool& PoolsManager::GetPoolFromPrefab(PooledObject& prefab) {
  const int32_t key = GetPrefabPoolId(prefab);
  if (Pool* existing = GetPoolId(key)) return *existing;
  Pool& pool = pools.emplace_back();
  pool.id = key;
  pool.prefab = engine::Ref<PooledObject>(prefab);
  // The map stores a position in the deque: the third template gets 2. Pools are added at the back
  // and removed just all together, along with this map, so a stored position stays right.
  poolIndexByKey.emplace(key, pools.size() - 1);
  return pool;
}

PoolsManager::Pool* PoolsManager::GetPoolId(int32_t poolId) {
  const auto it = poolIndexByKey.find(poolId);
  return it != poolIndexByKey.end() ? &pools[it->second] : nullptr;
}

const PoolsManager::Pool* PoolsManager::GetPoolId(int32_t poolId) const {
  const auto it = poolIndexByKey.find(poolId);
  return it != poolIndexByKey.end() ? &pools[it->second] : nullptr;
}

PooledObject* PoolsManager::TakeFree(Pool& pool) {
  while (!pool.freeObjects.empty()) {
    PooledObject* candidate = pool.freeObjects.front().Get();
    // The entry is popped before it is judged, so a dead one is dropped on the way and the loop
    // moves on to the next oldest.
    pool.freeObjects.pop_front();
    if (candidate != nullptr && !detail::IsDoomed(candidate->GetGameObject())) return candidate;
  }
  return nullptr;
}

PooledObject& PoolsManager::GetObjectFromPrefab(PooledObject& prefab, engine::Transform* parent,
                                                const engine::Vector3& position,
                                                const engine::Quaternion& rotation, bool startActive) {
  return TakeFromPool(GetPoolFromPrefab(prefab), prefab, parent, position, rotation, startActive);
}

PooledObject& PoolsManager::TakeFromPool(Pool& pool, PooledObject& prefab, engine::Transform* parent,
                                         const engine::Vector3& position, const engine::Quaternion& rotation,
                                         bool startActive) {
  PooledObject* obj = TakeFree(pool);
  if (obj == nullptr) {
    // This path needs no AddUsed or SetParent: the new clone is born under the parent and already
    // entered in the used set.
    obj = &InstantiateObjectForPool(pool, prefab, parent, startActive);
  } else {
    AddUsed(pool, *obj);
    obj->GetTransform().SetParent(parent, false);
  }
  engine::Transform& t = obj->GetTransform();
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  // Activation follows placement, so code it triggers on a reused clone finds the new position.
  // Use comes last because which descendants hear OnReset depends on what is active by then. Scale
  // is not set here; GenericPrefabSpawner sets it after its call.
  obj->GetGameObject().SetActive(startActive);
  obj->Use();
  return *obj;
}

PooledObject& PoolsManager::InstantiateObjectForPool(Pool& pool, PooledObject& prefab,
                                                     engine::Transform* parent, bool startActive) {
  engine::GameObject& source = prefab.GetGameObject();
  const bool ownFlag = source.ActiveSelf();
  const bool switched = ownFlag != startActive;
  if (switched) source.SetActive(startActive);
  PooledObject& clone = source.Scene().Instantiate(prefab, parent);
  if (switched) source.SetActive(ownFlag);

  // The copied PooledObject starts as used with id -1, so the id is all it lacks. Without it a
  // later release would destroy the clone instead of pooling it.
  clone.AddToPool(pool.id);
  // The number is the count before this clone: the first clone of a template called Tile is
  // Tile_0, the next Tile_1. Clear starts it again from 0.
  clone.GetGameObject().SetName(source.Name() + "_" + std::to_string(pool.totalObjectsCount));
  // A new clone brings a node of its own: the spare ones stay with the free clones.
  pool.usedObjets.emplace(&clone);
  ++pool.totalObjectsCount;
  return clone;
}

void PoolsManager::AddUsed(Pool& pool, PooledObject& object) {
  if (pool.spareUsedNodes.empty()) {
    pool.usedObjets.emplace(&object);
    return;
  }
  ObjectSet::node_type node = std::move(pool.spareUsedNodes.back());
  pool.spareUsedNodes.pop_back();
  // A set's element can be changed only while its node is outside the set; inserting the node then
  // files it under the new handle's hash.
  node.value() = engine::Ref<PooledObject>(object);
  pool.usedObjets.insert(std::move(node));
}

void PoolsManager::GrowPool(Pool& pool, PooledObject& prefab, int32_t num) {
  // Each clone is born inactive and counted as used, then goes through the normal release, which
  // needs it to be used. Its listeners may thus hear OnRelease before any OnReset. A num of zero
  // or less adds nothing.
  for (int32_t i = 0; i < num; ++i)
    ReleaseObject(InstantiateObjectForPool(pool, prefab, poolsContainer.Get(), false));
}

void PoolsManager::ForgetDestroyed(PooledObject& pooledObject) {
  // Free entries are skipped when reached; the used set would keep the dead one.
  if (Pool* pool = GetPoolId(pooledObject.PoolId()))
    pool->usedObjets.erase(engine::Ref<PooledObject>(pooledObject));
}

void PoolsManager::ReleaseObject(PooledObject& pooledObject) {
  engine::GameObject& object = pooledObject.GetGameObject();
  // Stops a second release from queueing the same clone twice, which would hand it to two callers
  // at once.
  if (!pooledObject.Used()) {
    engine::Log::Warning("Releasing a non used object", &object);
    return;
  }
  Pool* pool = GetPoolId(pooledObject.PoolId());
  if (pool == nullptr) {
    engine::Log::Warning("Releasing used object but no pool found", &object);
    return;
  }
  if (ObjectSet::node_type node = pool->usedObjets.extract(engine::Ref<PooledObject>(pooledObject)))
    pool->spareUsedNodes.push_back(std::move(node));
  pool->freeObjects.emplace_back(&pooledObject);
  // Deactivated before Release is called, since listeners are promised an object that is already
  // inactive.
  object.SetActive(false);
  object.GetTransform().SetParent(poolsContainer.Get(), false);
  pooledObject.Release();
}

void PoolsManager::Clear() {
  // Every clone of every pool is taken out first: their destruction then raises
  // no warning, even for a clone nested in another pool's clone and destroyed
  // with it at once (outside play), and code running during it cannot put one back.
  std::vector<engine::Ref<PooledObject>> clones;
  for (Pool& pool : pools) {
    pool.freeObjects.ForEach([&](const engine::Ref<PooledObject>& ref) { clones.push_back(ref); });
    clones.insert(clones.end(), pool.usedObjets.begin(), pool.usedObjets.end());
    // The Pool entries, their ids and the index stay, so the pools can be used again. A second
    // Clear, as when quitting is followed by OnDestroy, finds no clones and does nothing.
    pool.freeObjects.clear();
    pool.usedObjets.clear();
    pool.totalObjectsCount = 0;
  }
  for (const auto& ref : clones)
    if (PooledObject* p = ref.Get()) p->RemoveFromPool();
  for (const auto& ref : clones)
    if (PooledObject* p = ref.Get()) p->Scene().Destroy(p->GetGameObject());
}

void PoolsManager::SaveCurrentToPreloading() {
  preloadPrefabs.clear();
  // Takes the number of clones made, not those now alive: a pool that made 12 and lost 2 is saved
  // as 12.
  for (const Pool& pool : pools) preloadPrefabs.push_back({pool.prefab, pool.totalObjectsCount});
}

// --- lifecycle ---------------------------------------------------------------------

void PoolsManager::AwakeInstance() {
  pools.clear();
  poolIndexByKey.clear();
  for (size_t i = 0; i < preloadPrefabs.size(); ++i) {
    // Copied, and reached by index, so the entry stays valid even if listeners called while the
    // pool grows change the list.
    const PreloadPrefab entry = preloadPrefabs[i];
    PooledObject* prefab = entry.prefab.Get();
    if (prefab == nullptr) {
      engine::Log::Error("Preload entry " + std::to_string(i) + " of the pools manager has no template",
                         this);
      continue;
    }
    // Adds to what the pool holds, unlike Prewarm, which tops it up: two entries for one template
    // with counts 5 and 3 give 8 clones.
    GrowPool(GetPoolFromPrefab(*prefab), *prefab, entry.preloadCount);
  }
}

void PoolsManager::OnApplicationQuit() {
  Clear();
}

void PoolsManager::OnDestroy() {
  Clear();
}

}  // namespace toolkit
