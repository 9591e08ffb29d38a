#pragma once
// Scene: owns every object, live or template, and runs the frame.
//
//   CreateGameObject(name, parent)        a live object (active, at once awoken)
//   CreateTemplate(name)                  the root of a template: outside the live
//                                         scene, never awoken or updated
//   Instantiate(original, parent)         deep clone keeping local transform values;
//                                         references inside the original point into
//                                         the clone; lifecycle as for new objects
//   Destroy(object) / DestroyImmediate    deferred to the end of the frame while playing
//   FindObjectOfType<T>()                 the first live, active T (a slow search)
//   AddSystem<T>() / GetSystem<T>()       engine services stepped with the frame
//                                         (physics, input, audio ...)
//   RunFrame(realDelta)                   one frame, in the order of lifecycle.h
//   Time(), Routines()                    the clocks and the routine scheduler
//   State()                               what else the scene owns: its objects' ids, its
//                                         random source, its services' state (scene_state.h);
//                                         a frame, a creation, a clone or a destruction
//                                         makes it the current one on the calling thread

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_state.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process_list.h"
#include "platform/time/time.h"

namespace engine {

class Scene;

/// An engine service stepped with the frame. Added to a scene with AddSystem.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void BeginFrame(Scene& scene) {}
  virtual void FixedStep(Scene& scene, float step) {}
  virtual void LateFrame(Scene& scene) {}
  virtual void EndFrame(Scene& scene) {}
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr,
                               std::unique_ptr<Transform> transform = nullptr);
  GameObject& CreateTemplate(std::string name, std::unique_ptr<Transform> transform = nullptr);
  /// Creates an object under `parent`, which may be part of a template or live.
  GameObject& CreateChild(std::string name, Transform& parent,
                          std::unique_ptr<Transform> transform = nullptr);

  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  /// Clones the object holding `component` and returns the clone's matching component.
  template <class T>
  T& Instantiate(const T& component, Transform* parent = nullptr);
  /// Clones into template space (a new template made from another).
  GameObject& InstantiateTemplate(const GameObject& original);

  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systems_.push_back(std::move(owned));
    // A new system may answer a type that was asked for before (or be the first of one).
    for (SystemSlot& slot : systemSlots_) slot.known = false;
    return ref;
  }
  /// The first system that is a T, or nullptr. Components ask every frame (the render
  /// registry, the input), so the answer is kept in a slot per type: a search with
  /// dynamic_cast happens once per type and scene, and again only after AddSystem.
  template <class T>
  T* GetSystem() const {
    const size_t index = SystemSlotOf<T>();
    if (index < systemSlots_.size() && systemSlots_[index].known)
      return static_cast<T*>(systemSlots_[index].system);
    T* found = nullptr;
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        found = t;
        break;
      }
    }
    if (index >= systemSlots_.size()) systemSlots_.resize(index + 1);
    systemSlots_[index] = {found, true};
    return found;
  }

  void RunFrame(double realDelta);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  SceneState& State() { return *state_; }
  /// Makes this scene's state the current one on this thread.
  void Enter() { state_->Enter(); }

  engine::Time& Time() { return time_; }
  const engine::Time& Time() const { return time_; }
  RoutineScheduler& Routines() { return routines_; }
  /// Outside play (an editor tool, a loader building templates) destruction is immediate.
  bool IsPlaying() const { return playing_; }
  void SetPlaying(bool playing) { playing_ = playing; }
  /// True while the scene itself is being destroyed (every object goes with it).
  bool IsTearingDown() const { return tearingDown_; }
  size_t ObjectCount() const { return objects_.size(); }
  size_t ProcessCount(Process kind) const { return lists_[static_cast<int>(kind)].Size(); }
  const std::vector<Transform*>& Roots() const { return roots_; }
  int MaxFixedStepsPerFrame() const { return maxFixedSteps_; }
  void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps > 0 ? steps : 1; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  GameObject& NewObject(std::string name, bool isTemplate, std::unique_ptr<Transform> transform,
                        bool attachTransform);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c, bool objectDeactivated);
  void JoinLists(Component& c);
  void LeaveLists(Component& c);
  void QueueStart(Component& c);
  void RunPendingStarts();
  void FlushDestroyed();
  void DisableSubtree(GameObject& go);
  void DestroySubtree(GameObject& go);
  void DeleteObject(GameObject& go);
  void AddRoot(Transform& t);
  void RemoveRoot(Transform& t);
  GameObject& Clone(const GameObject& original, Transform* parent, bool asTemplate);
  template <class F>
  void Guarded(Component& c, F&& call);
  /// A small number per system type asked for, the same in every scene.
  static size_t NextSystemSlot();
  template <class T>
  static size_t SystemSlotOf() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  struct SystemSlot {
    void* system = nullptr;  ///< the T found, as a T* (nullptr: none)
    bool known = false;
  };

  // First: made before and gone after every object that takes an id from it.
  std::unique_ptr<SceneState> state_ = std::make_unique<SceneState>();
  engine::Time time_;
  RoutineScheduler routines_{time_};
  ProcessList lists_[kProcessKinds] = {ProcessList(Process::Update), ProcessList(Process::FixedUpdate),
                                       ProcessList(Process::LateUpdate)};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;  ///< top-level transforms, live and template
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startingNow_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  mutable std::vector<SystemSlot> systemSlots_;  ///< by SystemSlotOf<T>(), see GetSystem
  int maxFixedSteps_ = 20;
  bool playing_ = true;
  bool tearingDown_ = false;
};

template <class T>
T& Scene::Instantiate(const T& component, Transform* parent) {
  const GameObject& source = component.GetGameObject();
  // The clone's components stand in the same order as the original's.
  size_t componentIndex = 0;
  for (size_t i = 0; i < source.ComponentCount(); ++i)
    if (&source.ComponentAt(i) == static_cast<const Component*>(&component)) componentIndex = i;
  GameObject& clone = Instantiate(source, parent);
  return static_cast<T&>(clone.ComponentAt(componentIndex));
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (o->IsTemplate() || o->IsBeingDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& o : objects_) {
    if (o->IsTemplate() || o->IsBeingDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    o->GetComponents<T>(out);
  }
}

}  // namespace engine
