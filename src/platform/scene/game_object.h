#pragma once
// GameObject: a named node of the scene with a layer, an active flag, a Transform
// and the components it owns.
//
//   Name(), SetName()                 the name (clones of pooled templates get "Tile_3")
//   Layer(), SetLayer(0..31)          physics layer; components hear OnLayerChanged
//   ActiveSelf(), ActiveInHierarchy() its own flag, and that flag with all parents'
//   SetActive(bool)                   cascades enable/disable through the subtree
//   IsTemplate()                      part of a template: kept outside the live scene,
//                                     never awoken or updated, only cloned
//   AddComponent<T>(args...)          owned by the object; Awake at once when live
//   GetComponent<T>() / ...InChildren / ...InParent   lookups by type (dynamic type,
//                                     interfaces included; ComponentCast, so that a
//                                     miss costs a table read); plural forms fill a vector
//
// Objects are created and destroyed through their Scene; a destroyed object stays
// readable until the end of the frame, and every Ref to it reads empty afterwards.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component_cast.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string_view DebugName() const override { return name_; }

  int Layer() const { return layer_; }
  /// Layers run 0 to 31; another value is logged as an error and ignored.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsTemplate() const { return isTemplate_; }
  /// True between Destroy and the end of the frame, when it really goes.
  bool IsBeingDestroyed() const { return destroyQueued_; }

  Transform& GetTransform() const { return *transform_; }
  engine::Scene& Scene() const { return *scene_; }
  /// Makes this object's scene the current one on this thread (see SceneState).
  void EnterScene() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    EnterScene();  // the component's id comes from this object's scene
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(size_t i) const { return *components_.at(i); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  /// This object first, then its descendants depth first. Without `includeInactive`
  /// only objects active in the hierarchy are searched.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      go.GetComponents<T>(out);
      return true;
    });
  }
  /// This object first, then its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go != nullptr; go = go->ParentObject())
      if (includeInactive || go->activeInHierarchy_)
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }

  GameObject* ParentObject() const;
  /// Changes whenever a component or a child is added to, taken from or reordered
  /// on this object or any object below it (never on activation): a cache of what
  /// a subtree holds is still good while the stamp it was made at stands.
  uint64_t ShapeStamp() const { return shapeStamp_; }
  /// Components here that want to hear OnTransformChanged (physics colliders).
  void WatchTransform(bool watch);
  bool WatchesTransform() const { return transformWatchers_ > 0; }
  /// This object or one below it watches its transform.
  bool SubtreeWatchesTransform() const { return subtreeWatchers_ > 0; }

  /// Depth-first, parent first. `visit` returns false to stop. Inactive subtrees
  /// are skipped unless `includeInactive`.
  template <class F>
  bool VisitSubtree(bool includeInactive, F&& visit) const;
  int ChildCount() const;
  /// The object of the child transform at `index`; throws std::out_of_range outside the children.
  GameObject& ChildAt(int index) const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject(engine::Scene& scene, std::string name, bool isTemplate);
  void Attach(std::unique_ptr<Component> component);
  void Detach(Component& component);
  void RefreshActiveInHierarchy(bool parentActive);
  /// A new shape stamp for this object and its ancestors.
  void Reshaped();
  /// Adds `delta` to the subtree watcher count of this object and its ancestors.
  void AddSubtreeWatchers(int64_t delta);

  std::string name_;
  engine::Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  uint32_t sceneIndex_ = 0;
  uint16_t transformWatchers_ = 0;
  /// Watchers here and below: a transform change skips subtrees without any.
  uint32_t subtreeWatchers_ = 0;
  uint64_t shapeStamp_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyQueued_ = false;
};

}  // namespace engine

namespace engine {
template <class F>
bool GameObject::VisitSubtree(bool includeInactive, F&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (int i = 0; i < ChildCount(); ++i)
    if (!ChildAt(i).VisitSubtree(includeInactive, visit)) return false;
  return true;
}
}  // namespace engine

#include "platform/scene/transform.h"
