/*
 * Carries poses and events between a scene's components and its physics world. Components mark
 * themselves dirty; a step pushes those poses into the world, advances it, copies awake bodies'
 * poses back, then calls trigger handlers last, so handlers see transforms that match the finished
 * step. Overlap queries share one scratch buffer of collider ids, turned back into components
 * before they are returned. The world knows a collider only by a key, which the scene's registry
 * tag completes into an object id.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/transform.h"

namespace engine {

PhysicsSystem& PhysicsSystem::Of(Scene& scene) {
  if (auto* existing = scene.GetSystem<PhysicsSystem>()) return *existing;
  PhysicsSystem& made = scene.AddSystem<PhysicsSystem>();
  // Must be set before the first lookup: ColliderOf and DeliverTriggers combine it with the
  // world's keys to resolve colliders.
  made.sceneTag_ = scene.State().Registry().Tag();
  return made;
}

void PhysicsSystem::FixedStep(Scene& scene, float step) {
  FlushDirty();
  world_.Step(step);
  WriteBack();
  DeliverTriggers();
}

// ---- registration -------------------------------------------------------------------

void PhysicsSystem::Register(RigidBody& body) {
  if (body.listIndex_ >= 0) return;
  // The body remembers its own slot, so Unregister needs no search; a negative index means it is
  // not in the list.
  body.listIndex_ = static_cast<int32_t>(bodies_.size());
  bodies_.push_back(&body);
  // emplace leaves an existing entry alone, so the body registered first on an object stays the
  // one found.
  bodyByObject_.emplace(&body.GetGameObject(), &body);  // a second body on one object is not looked for
}

void PhysicsSystem::Unregister(RigidBody& body) {
  // A second body on the same object has no entry of its own, and removing it must not drop the
  // first one's.
  if (const auto it = bodyByObject_.find(&body.GetGameObject());
      it != bodyByObject_.end() && it->second == &body) {
    bodyByObject_.erase(it);
    // Another body in the world on the same object takes its place.
    for (RigidBody* other : bodies_)
      if (other != &body && &other->GetGameObject() == &body.GetGameObject()) {
        bodyByObject_.emplace(&other->GetGameObject(), other);
        break;
      }
  }
  if (body.listIndex_ >= 0) {
    // Swap removal. With five bodies and listIndex_ 1, the body in slot 4 moves to slot 1, takes
    // index 1, and four remain. When the body is itself the last, the moves change nothing, which
    // is why its index is reset to -1 only afterwards.
    RigidBody* last = bodies_.back();
    bodies_[static_cast<size_t>(body.listIndex_)] = last;
    last->listIndex_ = body.listIndex_;
    bodies_.pop_back();
    body.listIndex_ = -1;
  }
  if (body.dirty_) {
    // FlushDirty dereferences each queued pointer, so one left behind would outlive its
    // registration.
    std::erase(dirtyBodies_, &body);
    body.dirty_ = false;
  }
}

void PhysicsSystem::Unregister(Collider& collider) {
  if (collider.dirty_) {
    std::erase(dirtyColliders_, &collider);
    collider.dirty_ = false;
  }
}

void PhysicsSystem::MarkDirty(RigidBody& body) {
  // The flag mirrors membership of the dirty list, so many moves between two flushes cost one
  // entry.
  if (body.dirty_) return;
  body.dirty_ = true;
  dirtyBodies_.push_back(&body);
}

void PhysicsSystem::MarkDirty(Collider& collider) {
  if (collider.dirty_) return;
  collider.dirty_ = true;
  dirtyColliders_.push_back(&collider);
}

RigidBody* PhysicsSystem::BodyFor(const GameObject& object) const {
  // The bodies in the world are few and known: a look-up per ancestor, rather than
  // a search among every component up the hierarchy.
  if (bodyByObject_.empty()) return nullptr;
  for (const GameObject* go = &object; go != nullptr; go = go->ParentObject()) {
    const auto it = bodyByObject_.find(go);
    // A registered body that is not in the world is passed over, and the search goes on to the
    // parents.
    if (it != bodyByObject_.end() && it->second->IsInWorld()) return it->second;
  }
  return nullptr;
}

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
  // The world returns 0 for an id it no longer holds, so 0 is treated as no collider.
  const uint64_t data = world_.UserData(id);
  return data != 0 ? static_cast<Collider*>(ObjectRegistry::Resolve(ObjectId::FromKey(data, sceneTag_)))
                   : nullptr;
}

// ---- the step ---------------------------------------------------------------------------

void PhysicsSystem::FlushDirty() {
  // Bodies first: colliders on them are placed relative to the body's new pose.
  for (RigidBody* body : dirtyBodies_) {
    body->dirty_ = false;
    const Transform& t = body->GetTransform();
    world_.SetPose(body->id_, t.Position(), YawOf(t.Rotation()));
  }
  dirtyBodies_.clear();
  // The size is read again on each pass, so the loop tolerates colliders queued while Sync runs; a
  // range-for would not survive the vector growing.
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    Collider* c = dirtyColliders_[i];
    c->dirty_ = false;
    c->Sync();
  }
  dirtyColliders_.clear();
}

void PhysicsSystem::WriteBack() {
  for (RigidBody* body : bodies_) {
    // Static and sleeping bodies both report not awake, so their transforms are left untouched.
    if (!world_.IsAwake(body->id_)) continue;
    Transform& t = body->GetTransform();
    Quaternion rotation = t.Rotation();
    if (!body->freezeRotation_) {
      // Only the difference in yaw is applied, about the world's up axis, so any tilt in the
      // transform survives. From yaw 0.5 to 0.6 the turn is 0.1 radians, about 5.7 degrees; an
      // extra full turn in the difference gives the same orientation.
      const float turn = world_.Yaw(body->id_) - YawOf(rotation);
      rotation = (Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3::Up()) * rotation).Normalized();
    }
    t.SetPoseFromPhysics(world_.Position(body->id_), rotation);
  }
}

void PhysicsSystem::DeliverTriggers() {
  const std::span<const TriggerEvent> events = world_.TriggerEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    const TriggerEvent e = events[i];
    const Ref<Collider> a(
        static_cast<Collider*>(ObjectRegistry::Resolve(ObjectId::FromKey(e.userDataA, sceneTag_))));
    const Ref<Collider> b(
        static_cast<Collider*>(ObjectRegistry::Resolve(ObjectId::FromKey(e.userDataB, sceneTag_))));
    // A destroyed collider has nothing to hand over; a removed one hears nothing more.
    if (!a || !b) continue;
    if (a->IsInWorld()) Deliver(*a, *b, e.entered);
    // Both are tested again because a handler called for the first side may have destroyed either
    // collider.
    if (a && b && b->IsInWorld()) Deliver(*b, *a, e.entered);
  }
}

namespace {

/// Calls every active and enabled component of `target` that hears triggers with
/// `other` (the others' handlers are Component's, which do nothing). Everything is
/// looked up again after each call: a handler may deactivate or destroy anything.
void CallAll(const Ref<GameObject>& target, const Ref<Collider>& other, bool entered) {
  GameObject* go = target.Get();
  Collider* o = other.Get();
  for (size_t i = 0;; ++i) {
    if (go == nullptr || o == nullptr || !go->ActiveInHierarchy() || i >= go->ComponentCount()) return;
    Component& c = go->ComponentAt(i);
    // Skipping ahead without refreshing the pointers is fine here, as no handler ran in this pass.
    if (!c.HearsTriggerCalls() || !c.IsActiveAndEnabled()) continue;
    // An exception from one handler is logged, and the remaining components still get their call.
    try {
      if (entered)
        c.OnTriggerEnter(*o);
      else
        c.OnTriggerExit(*o);
    } catch (const std::exception& ex) {
      Log::Exception(ex, &c);
    }
    go = target.Get();
    o = other.Get();
  }
}

}  // namespace

void PhysicsSystem::Deliver(Collider& self, Collider& other, bool entered) {
  // All references are taken before the first handler runs; self and other are not touched after
  // that, since a handler may destroy them.
  const Ref<GameObject> own(&self.GetGameObject());
  RigidBody* body = self.AttachedRigidBody();
  // Stays null when the body sits on the collider's own object, whose components would otherwise
  // be called twice.
  const Ref<GameObject> bodyObject(
      body != nullptr && &body->GetGameObject() != &self.GetGameObject() ? &body->GetGameObject() : nullptr);
  const Ref<Collider> otherRef(&other);
  CallAll(own, otherRef, entered);
  if (bodyObject) CallAll(bodyObject, otherRef, entered);
}

// ---- queries ------------------------------------------------------------------------------

size_t PhysicsSystem::QueryAll(const Vector3& center, float radius, LayerMask mask, QueryTriggers triggers) {
  if (autoSyncTransforms_) FlushDirty();
  // The span passed below covers size, not capacity, so the reserved room has to be made part of
  // the size first.
  if (scratch_.size() < scratch_.capacity()) scratch_.resize(scratch_.capacity());
  size_t reached = 0;
  world_.OverlapSphere(center, radius, mask, std::span(scratch_), triggers, &reached);
  if (reached > scratch_.size()) {
    // Room for everything reached, kept for the next query.
    scratch_.resize(reached);
    // The first pass had too little room: if 1500 were reached with 1024 slots, the buffer grows
    // to 1500 and the query runs again.
    world_.OverlapSphere(center, radius, mask, std::span(scratch_), triggers, &reached);
  }
  return std::min(reached, scratch_.size());
}

int PhysicsSystem::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                                 LayerMask mask, QueryTriggers triggers) {
  const size_t found = QueryAll(center, radius, mask, triggers);
  size_t written = 0;
  size_t reached = 0;
  for (size_t i = 0; i < found; ++i) {
    Collider* c = ColliderOf(scratch_[i]);
    // Ids that no longer resolve are neither written nor counted, so results stays packed from the
    // front.
    if (c == nullptr) continue;
    if (written < results.size()) results[written++] = c;
    ++reached;
  }
  // With five live colliders and three slots, written is 3 and reached is 5: the warning is logged
  // once and 3 is returned.
  if (reached > written && !warnedOfDrops_) {
    warnedOfDrops_ = true;
    Log::Warning("an overlap query reached " + std::to_string(reached) + " colliders but its buffer holds " +
                 std::to_string(results.size()) +
                 "; the rest were dropped (query into a std::vector to get them all)");
  }
  return static_cast<int>(written);
}

int PhysicsSystem::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                 LayerMask mask, QueryTriggers triggers) {
  const size_t found = QueryAll(center, radius, mask, triggers);
  results.clear();
  for (size_t i = 0; i < found; ++i)
    if (Collider* c = ColliderOf(scratch_[i])) results.push_back(c);
  return static_cast<int>(results.size());
}

}  // namespace engine

namespace engine {

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            LayerMask mask, RaycastHit* hit, QueryTriggers triggers) {
  if (autoSyncTransforms_) FlushDirty();
  // Without a hit to fill the world may stop at the first collider met.
  if (hit == nullptr) return world_.Raycast(origin, direction, maxDistance, mask, nullptr, triggers);
  RayHit found;
  // On a miss the caller's hit is left as it was.
  if (!world_.Raycast(origin, direction, maxDistance, mask, &found, triggers)) return false;
  *hit = {ColliderOf(found.collider), found.point, found.normal, found.distance};
  return true;
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
  // Refiltering visits every body's colliders, so an unchanged setting returns early.
  if (world_.Layers().Collides(a, b) == collide) return;
  world_.Layers().SetCollides(a, b, collide);
  // Changing the matrix does not touch contacts Box2D already holds; they are judged by the new
  // setting once their fixtures are refiltered.
  world_.RefilterAll();
}

}  // namespace engine
