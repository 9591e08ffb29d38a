/*
 * Holds a scene node's components, layer and active state, and passes changes on through the
 * Transform hierarchy. Active state flows down: each object combines its own flag with its
 * parent's result, switches its components through the scene, then updates its children. Shape
 * stamps and watcher counts flow up to the root, so a subtree can be judged from its top object.
 */
#include "platform/scene/game_object.h"

#include <string>

#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace engine {

GameObject::GameObject(engine::Scene& scene, std::string name, bool isTemplate)
    : name_(std::move(name)), scene_(&scene), isTemplate_(isTemplate) {}

GameObject::~GameObject() {
  // Components go in reverse order so the Transform, first in, goes last.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::ParentObject() const {
  Transform* p = transform_ != nullptr ? transform_->Parent() : nullptr;
  return p != nullptr ? &p->GetGameObject() : nullptr;
}

int GameObject::ChildCount() const {
  return transform_->ChildCount();
}
GameObject& GameObject::ChildAt(int index) const {
  return transform_->GetChild(index)->GetGameObject();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("A layer must be from 0 to 31, not " + std::to_string(layer), this);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  if (isTemplate_) return;
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

// Under an inactive parent only activeSelf_ changes: the combined state stays false, so no
// component is called.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* parent = ParentObject();
  RefreshActiveInHierarchy(parent == nullptr || parent->activeInHierarchy_);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Templates and objects queued for destruction still update the flag and pass it on, but their
  // components are not switched.
  if (!isTemplate_ && !destroyQueued_) {
    // Index loops: callbacks may add components or children as we go.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
      if (now)
        scene_->ActivateComponent(*components_[i]);
      else
        scene_->DeactivateComponent(*components_[i], true);
    }
  }
  if (activeInHierarchy_ != now) return;  // a callback switched us back; that call cascaded already
  const ChildList& children = transform_->children_;
  for (size_t i = 0; i < children.size(); ++i)
    children[i]->GetGameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::EnterScene() const {
  scene_->Enter();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  c.behaviour_ = c.IsBehaviour();
  c.typeId_ = c.ComponentTypeId();
  c.hearsTriggers_ = c.HearsTriggers();
  components_.push_back(std::move(component));
  // The first Transform attached stays the object's; it is set before Reshaped, which climbs
  // through it.
  if (transform_ == nullptr) transform_ = ComponentCast<Transform>(&c);
  Reshaped();
  if (!isTemplate_ && activeInHierarchy_ && !destroyQueued_) scene_->ActivateComponent(c);
}

void GameObject::Detach(Component& component) {
  std::erase_if(components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  Reshaped();
}

// The whole chain shares one stamp: if the last was 7, this object and its ancestors all get 8,
// while siblings keep theirs.
void GameObject::Reshaped() {
  static thread_local uint64_t lastStamp = 0;  // stamps never repeat on a thread (a scene's)
  const uint64_t stamp = ++lastStamp;
  for (GameObject* go = this; go != nullptr; go = go->ParentObject()) go->shapeStamp_ = stamp;
}

// Requests are counted, so two watchers need two releases; a surplus release is ignored and leaves
// the ancestors' counts alone.
void GameObject::WatchTransform(bool watch) {
  if (watch) {
    ++transformWatchers_;
    AddSubtreeWatchers(1);
  } else if (transformWatchers_ > 0) {
    --transformWatchers_;
    AddSubtreeWatchers(-1);
  }
}

void GameObject::AddSubtreeWatchers(int64_t delta) {
  if (delta == 0) return;
  // Signed 64-bit arithmetic lets one loop add and subtract: a count of 3 with delta -1 becomes 2.
  for (GameObject* go = this; go != nullptr; go = go->ParentObject())
    go->subtreeWatchers_ = static_cast<uint32_t>(static_cast<int64_t>(go->subtreeWatchers_) + delta);
}

}  // namespace engine
