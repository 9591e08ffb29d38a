#include "toolkit/pooling/pooled_object.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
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

void PooledObject::ListenerCache::Refresh(const std::vector<engine::Component*>& components) {
  const bool same = ids.size() == components.size() &&
                    std::equal(ids.begin(), ids.end(), components.begin(),
                               [](engine::ObjectId id, const engine::Component* c) { return id == c->Id(); });
  if (same) return;
  ids.clear();
  listeners.clear();
  for (engine::Component* c : components) {
    ids.push_back(c->Id());
    if (auto* listener = dynamic_cast<PooledObjectListener*>(c))
      listeners.push_back({engine::Ref<engine::Component>(c), listener});
  }
}

void PooledObject::NotifyListeners(bool reset) {
  // Found first, called after: a listener may spawn or release children, and
  // one listener may destroy another's component on the way.
  // Finding a listener is a cross-cast, tens of nanoseconds per component, while
  // a reused object mostly holds the very components it held last time: the
  // listeners are looked up again only when the ids found differ. The object's
  // own components and its descendants' are kept apart, as a released object
  // (inactive) shows only the former and a taken one often both. The caches are
  // borrowed for the call, so a listener re-entering for this object works on
  // caches of its own.
  ListenerCache own = std::move(ownListeners);
  ListenerCache below = std::move(descendantListeners);
  std::vector<engine::Component*> found = std::move(foundScratch);
  found.clear();
  GetGameObject().GetComponents<engine::Component>(found);
  own.Refresh(found);
  found.clear();
  const engine::Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    t.GetChild(i)->GetGameObject().GetComponentsInChildren<engine::Component>(found, false);
  const bool anyBelow = !found.empty();
  if (anyBelow) below.Refresh(found);

  auto notify = [reset](const ListenerCache& cache) {
    for (const Listener& entry : cache.listeners) {
      if (!entry.component) continue;  // destroyed by an earlier listener
      if (reset) entry.listener->OnReset();
      else entry.listener->OnRelease();
    }
  };
  notify(own);
  if (anyBelow) notify(below);
  ownListeners = std::move(own);
  descendantListeners = std::move(below);
  foundScratch = std::move(found);
}

void PooledObject::OnDestroy() {
  if (poolId == -1) return;
  engine::Log::Warning("Pooled object " + GetGameObject().Name() +
                           "destroyed whereas not ready. You should not destroy a pooled , but use the PoolsManager",
                       &GetGameObject());
  if (PoolsManager* manager = PoolsManager::Instance()) manager->ForgetDestroyed(*this);
}

}  // namespace toolkit
