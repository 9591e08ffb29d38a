/*
 * Keeps the scene's objects in one owning list and takes them through creation, activation, the
 * frame loop and destruction. Activation calls Awake and OnEnable, joins a component to the
 * per-frame lists and queues its Start, which RunPendingStarts delivers before the next fixed step
 * or Update. While playing, Destroy just queues; FlushDestroyed empties the queues near the end of
 * the frame through DestroyImmediate. Game callbacks may re-enter the scene at almost any point,
 * so flags are set before a call and tested again after it, and loops that run callbacks go by
 * index or over swapped-out lists.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/log/log.h"

namespace engine {

Scene::Scene() = default;

size_t Scene::NextSystemSlot() {
  // One counter serves all scenes, so a type gets the same slot in each of them; the first type
  // asked for gets 0, the next 1.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

Scene::~Scene() {
  Enter();
  tearingDown_ = true;
  // With playing_ off, a Destroy made from OnDisable or OnDestroy acts at once instead of waiting
  // in a queue that no later frame would flush.
  playing_ = false;
  // Live objects hear OnDisable and OnDestroy; templates just go.
  while (!roots_.empty()) DestroyImmediate(roots_.back()->GetGameObject());
  objects_.clear();
}

template <class F>
void Scene::Guarded(Component& c, F&& call) {
  // An exception derived from std::exception ends just this one callback: it is logged against the
  // component and the caller goes on. Callers set their flags first, so an Awake or Start that
  // throws is not tried again.
  try {
    call();
  } catch (const std::exception& e) {
    Log::Exception(e, &c);
  }
}

GameObject& Scene::NewObject(std::string name, bool isTemplate, std::unique_ptr<Transform> transform,
                             bool attachTransform) {
  Enter();
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), isTemplate));
  GameObject& go = *owned;
  // The object's own position in objects_, which lets DeleteObject remove it without a search.
  // Whatever moves an entry must update this too.
  go.sceneIndex_ = static_cast<uint32_t>(objects_.size());
  objects_.push_back(std::move(owned));
  if (attachTransform) go.Attach(transform != nullptr ? std::move(transform) : std::make_unique<Transform>());
  return go;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent,
                                    std::unique_ptr<Transform> transform) {
  if (parent != nullptr) return CreateChild(std::move(name), *parent, std::move(transform));
  GameObject& go = NewObject(std::move(name), false, std::move(transform), true);
  // Listed as a root before activation, so that callbacks already find the object in its place in
  // the scene.
  AddRoot(go.GetTransform());
  go.RefreshActiveInHierarchy(true);
  return go;
}

GameObject& Scene::CreateTemplate(std::string name, std::unique_ptr<Transform> transform) {
  GameObject& go = NewObject(std::move(name), true, std::move(transform), true);
  AddRoot(go.GetTransform());
  // Written directly rather than through RefreshActiveInHierarchy: a template records whether it
  // would be active but gets no lifecycle calls.
  go.activeInHierarchy_ = go.activeSelf_;
  return go;
}

GameObject& Scene::CreateChild(std::string name, Transform& parent, std::unique_ptr<Transform> transform) {
  GameObject& parentObject = parent.GetGameObject();
  GameObject& go = NewObject(std::move(name), parentObject.IsTemplate(), std::move(transform), true);
  // Linked before the active state is worked out, since that depends on the parent. The child goes
  // in last among its siblings.
  parent.LinkChild(go.GetTransform(), parent.ChildCount());
  if (go.isTemplate_)
    go.activeInHierarchy_ = parentObject.activeInHierarchy_ && go.activeSelf_;
  else
    go.RefreshActiveInHierarchy(parentObject.ActiveInHierarchy());
  return go;
}

void Scene::AddRoot(Transform& t) {
  roots_.push_back(&t);
}
void Scene::RemoveRoot(Transform& t) {
  std::erase(roots_, &t);
}

// --- lifecycle ----------------------------------------------------------------

void Scene::ActivateComponent(Component& c) {
  // Callable repeatedly: awoken_ limits Awake to one call, and enabledCalled_ pairs each OnEnable
  // with one OnDisable.
  GameObject& go = *c.gameObject_;
  if (c.destroying_ || go.isTemplate_ || !go.activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Guarded(c, [&] { c.Awake(); });
    // Awake may have deactivated or destroyed its own object, so the conditions are tested again
    // before OnEnable.
    if (!go.activeInHierarchy_ || c.destroying_) return;
  }
  if (!c.behaviour_ || !c.enabled_ || c.enabledCalled_) return;
  // Set before the call so that a DeactivateComponent made inside OnEnable sees something to undo.
  // It then clears the flag, calls OnDisable, and the test below keeps the component out of the
  // lists.
  c.enabledCalled_ = true;
  Guarded(c, [&] { c.OnEnable(); });
  if (!c.enabledCalled_) return;  // OnEnable switched it off again
  JoinLists(c);
  if (!c.started_) QueueStart(c);
}

void Scene::DeactivateComponent(Component& c, bool objectDeactivated) {
  // Comes before the early return, so routines also stop on components that never had OnEnable.
  // Disabling a component by itself passes false and leaves its routines running.
  if (objectDeactivated) routines_.StopAll(c);
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  LeaveLists(c);
  Guarded(c, [&] { c.OnDisable(); });
}

void Scene::JoinLists(Component& c) {
  if (c.wants_ == 0) return;  // most components ask for no call at all
  // Bit k of wants_ stands for the Process with value k: a wants_ of 5 (binary 101) joins lists 0
  // and 2.
  for (int k = 0; k < kProcessKinds; ++k)
    if ((c.wants_ >> k) & 1u) lists_[k].Join(c);
}

void Scene::LeaveLists(Component& c) {
  // Goes by actual membership rather than wants_, so a component leaves whatever list it is in.
  for (int k = 0; k < kProcessKinds; ++k)
    if (c.InProcessList(static_cast<Process>(k))) lists_[k].Leave(c);
}

void Scene::QueueStart(Component& c) {
  // Disabling and enabling again before Start is due must not queue a second entry.
  if (c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.emplace_back(&c);
}

void Scene::RunPendingStarts() {
  // Start may create objects whose Start is due too: loop until none is left.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    // Starts queued during this round land in pendingStart_ and wait for the next round, so the
    // list being walked does not grow. After 64 rounds the remainder stays queued for the next
    // call.
    startingNow_.swap(pendingStart_);
    for (size_t i = 0; i < startingNow_.size(); ++i) {
      Component* c = startingNow_[i].Get();
      if (c == nullptr) continue;
      // Cleared before the tests below: a component skipped because it is disabled now can be
      // queued again by its next OnEnable.
      c->startQueued_ = false;
      if (c->started_ || !c->enabledCalled_ || c->destroying_) continue;
      c->started_ = true;
      Guarded(*c, [&] { c->Start(); });
    }
    startingNow_.clear();
  }
}

// --- the frame ------------------------------------------------------------------

void Scene::RunFrame(double realDelta) {
  // Systems are walked by index: one may be added while another runs (the first
  // collider or navigation surface created by game code adds its system).
  Enter();
  time_.BeginFrame(realDelta);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(*this);
  RunPendingStarts();
  const int steps = time_.TakeFixedSteps(maxFixedSteps_);
  for (int i = 0; i < steps; ++i) {
    time_.BeginFixedStep();
    // Repeated for each step, so that an object created in one fixed step has its Start before its
    // first FixedUpdate in the next.
    RunPendingStarts();
    lists_[static_cast<int>(Process::FixedUpdate)].Walk(
        [&](Component& c) { Guarded(c, [&] { c.FixedUpdate(); }); });
    for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->FixedStep(*this, time_.FixedDeltaTime());
    time_.EndFixedStep();
  }
  RunPendingStarts();
  lists_[static_cast<int>(Process::Update)].Walk([&](Component& c) { Guarded(c, [&] { c.Update(); }); });
  // Due routines run between Update and LateUpdate, so LateUpdate sees what both have changed.
  routines_.RunDue();
  lists_[static_cast<int>(Process::LateUpdate)].Walk(
      [&](Component& c) { Guarded(c, [&] { c.LateUpdate(); }); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame(*this);
  routines_.RunEndOfFrame();
  // After the end-of-frame routines, so objects destroyed anywhere in the frame last until here,
  // and before EndFrame, where systems see them gone.
  FlushDestroyed();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame(*this);
}

void Scene::SendApplicationFocus(bool focused) {
  Enter();
  // The sizes are read again on each pass, so objects and components added by a handler are
  // reached as well. Disabled components on active objects are told too, as enabled_ is not
  // tested.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& go = *objects_[i];
    if (go.isTemplate_ || !go.activeInHierarchy_) continue;
    for (size_t j = 0; j < go.components_.size(); ++j) {
      Component& c = *go.components_[j];
      Guarded(c, [&] { c.OnApplicationFocus(focused); });
    }
  }
}

void Scene::SendApplicationQuit() {
  Enter();
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& go = *objects_[i];
    if (go.isTemplate_ || !go.activeInHierarchy_) continue;
    for (size_t j = 0; j < go.components_.size(); ++j) {
      Component& c = *go.components_[j];
      Guarded(c, [&] { c.OnApplicationQuit(); });
    }
  }
}

// --- destruction ------------------------------------------------------------------

void Scene::Destroy(GameObject& object) {
  if (!playing_) {
    DestroyImmediate(object);
    return;
  }
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (ComponentCast<Transform>(&component) != nullptr) {
    Log::Error("A Transform cannot be destroyed; destroy its object instead", &component);
    return;
  }
  if (!playing_) {
    DestroyImmediate(component);
    return;
  }
  // Duplicates are allowed here: FlushDestroyed skips a reference that no longer finds its
  // component.
  destroyComponents_.emplace_back(&component);
}

void Scene::FlushDestroyed() {
  // Destroying may queue more (OnDestroy of one object destroying another).
  for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    std::vector<Ref<Component>> components;
    // Swapped into a local list because OnDestroy may push to the member while this one is walked.
    // Components go before objects in each round.
    components.swap(destroyComponents_);
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyImmediate(*c);
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyObjects_);
    for (auto& ref : objects)
      if (GameObject* go = ref.Get()) DestroyImmediate(*go);
  }
}

void Scene::DestroyImmediate(Component& c) {
  if (c.destroying_) return;
  if (ComponentCast<Transform>(&c) != nullptr) {
    Log::Error("A Transform cannot be destroyed; destroy its object instead", &c);
    return;
  }
  GameObject& go = *c.gameObject_;
  if (!go.isTemplate_) {
    DeactivateComponent(c, true);
    c.destroying_ = true;
    if (c.awoken_) Guarded(c, [&] { c.OnDestroy(); });
  }
  c.destroying_ = true;
  LeaveLists(c);
  go.Detach(c);
}

void Scene::DestroyImmediate(GameObject& go) {
  Enter();
  if (go.transform_ == nullptr || go.transform_->destroying_) return;
  // Called from the OnDisable or OnDestroy of an object being destroyed above it,
  // the object goes with that ancestor: taking it out on its own now would pull
  // it from the children list that the ancestor's destruction is walking.
  for (const Transform* p = go.transform_->parent_; p != nullptr; p = p->parent_)
    if (p->destroying_) return;
  go.transform_->destroying_ = true;  // marks the whole object as on its way out
  go.destroyQueued_ = true;
  if (!go.isTemplate_) {
    // Two full passes: the whole subtree hears OnDisable before any part of it hears OnDestroy.
    DisableSubtree(go);
    DestroySubtree(go);
  }
  Transform& t = *go.transform_;
  if (t.parent_ != nullptr)
    t.parent_->UnlinkChild(t);
  else
    RemoveRoot(t);
  // The object is already out of its parent's children or the roots, so nothing in the hierarchy
  // points to it when it is freed.
  DeleteObject(go);
}

void Scene::DisableSubtree(GameObject& go) {
  // Parents are disabled before children here, whereas DestroySubtree goes the other way.
  for (size_t i = 0; i < go.components_.size(); ++i) DeactivateComponent(*go.components_[i], true);
  go.activeInHierarchy_ = false;
  for (Transform* child : go.transform_->children_) DisableSubtree(child->GetGameObject());
}

void Scene::DestroySubtree(GameObject& go) {
  for (Transform* child : go.transform_->children_) DestroySubtree(child->GetGameObject());
  // Children first, then components from last to first: with components A and B, B hears OnDestroy
  // before A. Components that never awoke are skipped.
  for (size_t i = go.components_.size(); i-- > 0;) {
    Component& c = *go.components_[i];
    c.destroying_ = true;
    LeaveLists(c);
    if (c.awoken_) Guarded(c, [&] { c.OnDestroy(); });
  }
}

void Scene::DeleteObject(GameObject& go) {
  // Children first; each removes itself from the children list as it goes.
  while (!go.transform_->children_.empty()) {
    Transform* child = go.transform_->children_.back();
    // Unlinked by hand rather than by UnlinkChild, since the parent is going too and needs no
    // watcher counts kept up.
    go.transform_->children_.pop_back();
    child->parent_ = nullptr;
    DeleteObject(child->GetGameObject());
  }
  // Read after the children are gone, because deleting one can move this object. With 5 objects,
  // this one at 4 and its child at 2, deleting the child puts this one at 2.
  const uint32_t index = go.sceneIndex_;
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  // The last object fills the gap and learns its new index, so the order of objects_ is not kept.
  // When the object is itself last, its slot is already empty and must not be dereferenced.
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->sceneIndex_ = index;
  }
  objects_.pop_back();
  // Freed after objects_ is consistent again, so code run by destructors does not meet the empty
  // slot.
  owned.reset();
}

}  // namespace engine
