/*
 * Supplies the pool tests with a ready scene and shortcuts to take clones and inspect them.
 * Building a PoolScene makes the containers and the template but no manager, so a test that wants
 * pooling calls AddManager before Take. Take goes through the static PoolsManager call, and the
 * remaining helpers read back what the pool and the listeners recorded.
 */
#pragma once
// A small scene for the pool tests: a pools container, a level container, and a
// poolable template "Tile" (a listener on its root and one on its child "Top").

#include <vector>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit::testing {

// Counts the calls it receives, so a test can tell a callback that came once from one that came
// twice or never.
class Listener : public engine::Component, public PooledObjectListener {
  ENGINE_COMPONENT(Listener)
 public:
  int awakes = 0, resets = 0, releases = 0;
  void Awake() override { ++awakes; }
  void OnReset() override { ++resets; }
  void OnRelease() override { ++releases; }
};

struct PoolScene {
  PoolScene() {
    pools = &scene.CreateGameObject("Pools").GetTransform();
    level = &scene.CreateGameObject("Level").GetTransform();
    tile = &scene.CreateTemplate("Tile");
    tile->AddComponent<PooledObject>();
    tile->AddComponent<Listener>();
    scene.CreateChild("Top", tile->GetTransform()).AddComponent<Listener>();
  }

  /// A manager set up as in the editor before it awakes.
  PoolsManager& AddManager(int preloadTiles = 0, const char* name = "Manager") {
    engine::GameObject& go = scene.CreateGameObject(name);
    // Activation is what starts the manager. It comes after the container and the preload list are
    // set, since preloading happens at that moment.
    go.SetActive(false);
    auto& manager = go.AddComponent<PoolsManager>();
    manager.poolsContainer = pools;
    if (preloadTiles > 0)
      manager.preloadPrefabs.push_back({tile->GetComponent<PooledObject>(), preloadTiles});
    go.SetActive(true);
    return manager;
  }

  // Without a template it takes the tile. By default the clone stays inactive, so its Awake does
  // not run; pass true where that matters.
  engine::GameObject& Take(bool startActive = false, const engine::GameObject* from = nullptr) {
    return PoolsManager::InstantiatePrefab(from != nullptr ? *from : *tile, level, engine::Vector3::Zero(),
                                           engine::Quaternion::Zero(), startActive);
  }

  // Needs an existing pool: GetPoolId gives null until this manager has preloaded or handed out a
  // tile.
  PoolsManager::Pool& TilePool(PoolsManager& manager) const { return *manager.GetPoolId(tile->InstanceId()); }

  static Listener& RootListener(engine::GameObject& clone) { return *clone.GetComponent<Listener>(); }
  static Listener& TopListener(engine::GameObject& clone) {
    return *clone.GetTransform().Find("Top")->GetGameObject().GetComponent<Listener>();
  }
  // The template's instance id for a pooled clone, -1 for one that belongs to no pool.
  static int PoolIdOf(const engine::GameObject& clone) {
    return clone.GetComponent<PooledObject>()->PoolId();
  }

  // Declared before the scene, so it is destroyed after it and still captures while the scene is
  // being taken down.
  engine::LogCapture log;
  engine::Scene scene;
  engine::Transform* pools = nullptr;
  engine::Transform* level = nullptr;
  engine::GameObject* tile = nullptr;
};

}  // namespace toolkit::testing
