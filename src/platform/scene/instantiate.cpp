// Cloning: a deep copy of an object hierarchy whose internal references point
// into the copy.
//
// Three passes. (1) Every object of the original gets its copy (without
// components) and every component a reserved id; each original part records the
// id of its copy. (2) Components are copied by their copy constructors; a Ref
// copied inside a clone scope that points at a recorded part takes the copy's id
// (see CloneScope in core/object_registry.h), and each copy binds the id reserved for it.
// (3) The records are cleared, the copy is linked under its parent and, when live
// and active, goes through Awake and OnEnable like any new object.

#include <vector>

#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace engine {
namespace {

struct ClonePair {
  const GameObject* original;
  GameObject* copy;
};

}  // namespace

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  if (parent != nullptr && parent->GetGameObject().IsTemplate()) {
    Log::Error("Instantiate under a template is not allowed; the clone goes to the top level", &original);
    parent = nullptr;
  }
  return Clone(original, parent, false);
}

GameObject& Scene::InstantiateTemplate(const GameObject& original) {
  return Clone(original, nullptr, true);
}

GameObject& Scene::Clone(const GameObject& original, Transform* parent, bool asTemplate) {
  Enter();
  std::vector<ClonePair> pairs;
  std::vector<ObjectId> reserved;
  original.VisitSubtree(true, [&](const GameObject& o) {
    GameObject& copy = NewObject(o.name_, true, nullptr, false);  // a template until linked
    copy.layer_ = o.layer_;
    copy.activeSelf_ = o.activeSelf_;
    CloneScope::SetTarget(o, copy.Id());
    for (const auto& c : o.components_) {
      const ObjectId id = state_->Registry().Reserve();
      reserved.push_back(id);
      CloneScope::SetTarget(*c, id);
    }
    pairs.push_back({&o, &copy});
    return true;
  });

  {
    CloneScope scope;
    for (const ClonePair& p : pairs)
      for (const auto& c : p.original->components_) p.copy->Attach(c->CloneComponent());
  }

  // Link the copies like the originals (pre-order: a parent's copy exists and is
  // recorded before its children's), then forget the mapping.
  for (const ClonePair& p : pairs) {
    const Transform* originalParent = p.original->transform_->parent_;
    if (p.original == &original || originalParent == nullptr) continue;
    auto* parentCopy = static_cast<GameObject*>(
        ObjectRegistry::Resolve(CloneScope::TargetOf(originalParent->GetGameObject())));
    parentCopy->transform_->LinkChild(*p.copy->transform_, parentCopy->transform_->ChildCount());
  }
  for (const ClonePair& p : pairs) {
    CloneScope::ClearTarget(*p.original);
    for (const auto& c : p.original->components_) CloneScope::ClearTarget(*c);
  }
  // Any reserved id a component did not bind (a copy constructor that skipped the
  // base copy) is released, so no slot leaks.
  for (const ObjectId id : reserved)
    if (ObjectRegistry::Resolve(id) == nullptr) state_->Registry().Remove(id);

  GameObject& root = *pairs.front().copy;
  for (const ClonePair& p : pairs) p.copy->isTemplate_ = asTemplate;
  if (parent != nullptr)
    parent->LinkChild(*root.transform_, parent->ChildCount());
  else
    AddRoot(*root.transform_);

  if (asTemplate) {
    root.VisitSubtree(true, [](const GameObject& o) {
      auto& go = const_cast<GameObject&>(o);
      const GameObject* p = go.ParentObject();
      go.activeInHierarchy_ = go.activeSelf_ && (p == nullptr || p->activeInHierarchy_);
      return true;
    });
  } else {
    for (const ClonePair& p : pairs) p.copy->activeInHierarchy_ = false;
    root.RefreshActiveInHierarchy(parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
  }
  return root;
}

}  // namespace engine
