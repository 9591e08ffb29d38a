#pragma once
// GenericPrefabSpawner<T>: spawns one template as its own child, through the
// pools, when it is created and each time its object is taken from a pool; gives
// the content back when its object is released.
// PrefabSpawner: the spawner of a plain template (T = Transform).
//
//   Spawn()            clean, then clone `prefab` under this object at the local
//                      origin, unrotated, at scale one, and activate it
//   RecursiveSpawn()   spawn here, then in every spawner found below afterwards, so
//                      spawners inside freshly spawned content are filled too
//
// An empty `prefab` makes Spawn do nothing at all, not even the clean-up.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "toolkit/components/components_utils.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit {

template <class T>
class GenericPrefabSpawner : public engine::Component, public PooledObjectListener {
  ENGINE_COMPONENT(GenericPrefabSpawner)

 public:
  engine::Ref<T> prefab;  ///< the template to spawn; may be empty

  void OnRelease() override { Clean(); }
  void OnReset() override { Spawn(); }

  /// Replaces the content by a fresh clone of `prefab`.
  void Spawn();
  /// RecursiveSpawn on this spawner's own object.
  void RecursiveSpawn() { RecursiveSpawn(GetGameObject()); }
  /// Spawns `root`'s PrefabSpawner (if any), then recursively every PrefabSpawner
  /// on an active descendant of `root` found after that spawn.
  static void RecursiveSpawn(engine::GameObject& root);

  void Awake() override { Spawn(); }

 protected:
  /// Called after each spawn, once the clone is placed and active.
  virtual void OnSpawned() {}
  /// Gives back the last clone (if still under this object), then every child.
  void Clean();

  engine::Ref<T> instance;  ///< the clone spawned last
};

class PrefabSpawner : public GenericPrefabSpawner<engine::Transform> {
  ENGINE_COMPONENT(PrefabSpawner)
};

template <class T>
void GenericPrefabSpawner<T>::Spawn() {
  const T* source = prefab.Get();
  if (source == nullptr) return;
  Clean();
  T* spawned = PoolsManager::InstantiatePrefab(*source, &GetTransform());
  instance = engine::Ref<T>(spawned);
  if (spawned == nullptr) return;
  engine::Transform& t = spawned->GetTransform();
  t.SetLocalPosition(engine::Vector3::Zero());
  t.SetLocalRotation(engine::Quaternion::Identity());
  t.SetLocalScale(engine::Vector3::One());
  spawned->GetGameObject().SetActive(true);
  OnSpawned();
}

template <class T>
void GenericPrefabSpawner<T>::Clean() {
  engine::Transform& own = GetTransform();
  if (T* current = instance.Get(); current != nullptr && current->GetTransform().Parent() == &own) {
    PoolsManager::ReleaseObject(current->GetGameObject());
    instance.Reset();
  }
  // Releasing moves pooled children away: walk a snapshot.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (int i = 0; i < own.ChildCount(); ++i) children.emplace_back(&own.GetChild(i)->GetGameObject());
  for (const auto& ref : children)
    if (engine::GameObject* child = ref.Get()) PoolsManager::ReleaseObject(*child);
}

template <class T>
void GenericPrefabSpawner<T>::RecursiveSpawn(engine::GameObject& root) {
  if (auto* own = root.GetComponent<PrefabSpawner>()) own->Spawn();
  std::vector<PrefabSpawner*> found;
  const engine::Transform& rootTransform = root.GetTransform();
  for (int i = 0; i < rootTransform.ChildCount(); ++i)
    rootTransform.GetChild(i)->GetGameObject().GetComponentsInChildren<PrefabSpawner>(found, false);
  std::vector<engine::Ref<PrefabSpawner>> spawners(found.begin(), found.end());
  for (const auto& ref : spawners) {
    // An earlier spawn may have cleaned this one away: only spawners still active
    // below the root, and not on their way out, are filled.
    PrefabSpawner* spawner = ref.Get();
    if (spawner == nullptr || !spawner->GetGameObject().ActiveInHierarchy() ||
        !spawner->GetTransform().IsChildOf(rootTransform) || detail::IsDoomed(spawner->GetGameObject()))
      continue;
    RecursiveSpawn(spawner->GetGameObject());
  }
}

}  // namespace toolkit
