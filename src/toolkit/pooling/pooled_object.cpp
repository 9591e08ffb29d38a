#include "toolkit/pooling/pooled_object.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit {

void PooledObject::Use() {
  used = true;
  NotifyListeners(true);
}

void PooledObject::Release() {
  used = false;
  NotifyListeners(false);
}

void PooledObject::ListenerCache::Refresh(const engine::GameObject& root) {
  if (stamp == root.ShapeStamp() && stamp != 0) return;
  stamp = root.ShapeStamp();
  listeners.clear();
  found.clear();
  root.GetComponentsInChildren<engine::Component>(found, true);
  for (engine::Component* c : found)
    if (auto* listener = engine::ComponentCast<PooledObjectListener>(c))
      listeners.push_back({engine::Ref<engine::Component>(c), listener, &c->GetGameObject()});
  found.clear();
}

void PooledObject::NotifyListeners(bool reset) {
  // The listeners are those of the object itself and of its descendants active
  // in the hierarchy at this moment, found first and called after: a listener
  // may spawn or release children, and one may destroy another's component on
  // the way. Finding a listener is a cross-cast, tens of nanoseconds per
  // component, while a reused object mostly holds the very components it held
  // last time: the subtree's listeners are looked up again only when its shape
  // stamp moved, and sorted by activity at each call. The cache and the scratch
  // are borrowed for the call, so a listener re-entering for this object works
  // on its own.
  ListenerCache cache = std::move(listenerCache);
  listenerCache.stamp = 0;
  std::vector<Listener> due = std::move(dueScratch);
  const engine::GameObject& self = GetGameObject();
  cache.Refresh(self);
  due.clear();
  for (const Listener& entry : cache.listeners)
    if (entry.object == &self || entry.object->ActiveInHierarchy()) due.push_back(entry);

  for (const Listener& entry : due) {
    if (!entry.component) continue;  // destroyed by an earlier listener
    if (reset)
      entry.listener->OnReset();
    else
      entry.listener->OnRelease();
  }
  due.clear();
  listenerCache = std::move(cache);
  dueScratch = std::move(due);
}

void PooledObject::OnDestroy() {
  // The whole scene going away takes the pools and their clones with it: no misuse.
  if (poolId == -1 || Scene().IsTearingDown()) return;
  engine::Log::Warning(
      "Pooled object " + GetGameObject().Name() +
          "destroyed whereas not ready. You should not destroy a pooled , but use the PoolsManager",
      &GetGameObject());
  if (PoolsManager* manager = PoolsManager::Instance()) manager->ForgetDestroyed(*this);
}

}  // namespace toolkit
