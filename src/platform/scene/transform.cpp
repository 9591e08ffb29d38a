/*
 * Stores each object's pose relative to its parent and works out the world pose on demand, keeping
 * it until something above or at the object changes. World setters convert their input to local
 * values through the parent, and changes made by game code end in Changed, which drops the kept
 * poses of the subtree and then tells its watchers. Linking and unlinking also maintain the
 * watcher counts that let those notifications skip whole branches. The kept poses rest on one
 * rule: a valid pose means valid poses on all ancestors.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
  // The local setters do not compare with the old value, so watchers are told even when nothing
  // differs; SetPosition and SetRotation do compare.
  localPosition_ = p;
  Changed();
}
void Transform::SetLocalRotation(const Quaternion& r) {
  localRotation_ = r.Normalized();
  Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Changed();
}

const Transform::WorldPose& Transform::World() const {
  if (worldValid_) return world_;
  if (parent_ != nullptr) {
    // Asking the parent first fills in the whole chain above, which keeps the rule that
    // InvalidateWorld depends on. Its axes are needed by Apply: under a parent at x = 10 with
    // scale 2 and no rotation, a local x of 1 gives 10 + 2 * 1 = 12.
    const WorldPose& p = parent_->WorldWithAxes();
    world_.origin = p.Apply(localPosition_);
    world_.rotation = p.rotation * localRotation_;
    // Multiplied per component without regard to rotation, so under a rotated, unevenly scaled
    // parent this is an approximation; the exact mapping is in the axes.
    world_.lossyScale = Vector3::Scale(p.lossyScale, localScale_);
  } else {
    world_.origin = localPosition_;
    world_.rotation = localRotation_;
    world_.lossyScale = localScale_;
  }
  worldValid_ = true;
  // The axes still belong to the previous pose and must be rebuilt before use.
  axesValid_ = false;
  return world_;
}

const Transform::WorldPose& Transform::WorldWithAxes() const {
  // Must come first: it refreshes a stale pose and clears axesValid_ when it does.
  World();
  if (axesValid_) return world_;
  // The local axes, scaled and then rotated, are carried through the parent's axes without its
  // origin, as they are directions. This keeps the skew that rotation and lossyScale cannot
  // express.
  const Vector3 localX = localRotation_ * Vector3(localScale_.x, 0.0f, 0.0f);
  const Vector3 localY = localRotation_ * Vector3(0.0f, localScale_.y, 0.0f);
  const Vector3 localZ = localRotation_ * Vector3(0.0f, 0.0f, localScale_.z);
  if (parent_ != nullptr) {
    const WorldPose& p = parent_->WorldWithAxes();  // kept since World() above
    const auto direction = [&p](const Vector3& v) { return p.axisX * v.x + p.axisY * v.y + p.axisZ * v.z; };
    world_.axisX = direction(localX);
    world_.axisY = direction(localY);
    world_.axisZ = direction(localZ);
  } else {
    world_.axisX = localX;
    world_.axisY = localY;
    world_.axisZ = localZ;
  }
  axesValid_ = true;
  return world_;
}

void Transform::InvalidateWorld() {
  // Moving a subtree repeatedly without asking for a world pose in between stops here at once,
  // instead of walking all descendants again.
  if (!worldValid_) return;  // nothing below keeps a pose either
  worldValid_ = false;
  axesValid_ = false;
  for (Transform* child : children_) child->InvalidateWorld();
}

Vector3 Transform::Position() const {
  return World().origin;
}

Quaternion Transform::Rotation() const {
  return World().rotation;
}

Vector3 Transform::LossyScale() const {
  return World().lossyScale;
}

namespace {
/// The same bits: writing them again would change nothing, so nobody is told.
template <class T>
bool SameBits(const T& a, const T& b) {
  // Stricter than comparing floats: 0.0 and -0.0 count as different, while a NaN with the same
  // bits counts as equal.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::SetPosition(const Vector3& p) {
  const Vector3 local = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
  // Compared after conversion to local space, so a rounding difference of one bit still counts as
  // a move.
  if (SameBits(local, localPosition_)) return;
  localPosition_ = local;
  Changed();
}

void Transform::SetRotation(const Quaternion& r) {
  const Quaternion n = r.Normalized();
  // World rotation is parent times local, so local is the parent's inverse times world: a wanted
  // yaw of 120 degrees under a parent at 90 leaves 30. Normalizing keeps rounding errors from
  // building up.
  const Quaternion local = parent_ != nullptr ? (parent_->Rotation().Inverse() * n).Normalized() : n;
  if (SameBits(local, localRotation_)) return;
  localRotation_ = local;
  Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  const Quaternion n = r.Normalized();
  if (parent_ != nullptr) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (parent_->Rotation().Inverse() * n).Normalized();
  } else {
    localPosition_ = p;
    localRotation_ = n;
  }
  // One call for both values, so watchers hear of a single change and never see the new position
  // with the old rotation.
  Changed();
}

void Transform::SetPoseFromPhysics(const Vector3& p, const Quaternion& r) {
  // Called in place of Changed: children still follow the body, but no watcher is notified.
  InvalidateWorld();
  if (parent_ != nullptr) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (parent_->Rotation().Inverse() * r).Normalized();
  } else {
    localPosition_ = p;
    // Stored as given, without normalizing, so the caller must pass a unit rotation.
    localRotation_ = r;
  }
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
  const Vector3 d = worldTarget - Position();
  // A squared length of 1e-12 is a distance of 1e-6; any closer there is no usable direction and
  // the rotation stays as it is.
  if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return WorldWithAxes().Apply(local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Recurses to the root and undoes each level on the way back: position, then rotation, then
  // scale. Under a root at x = 10 with scale 2, world x = 12 becomes (12 - 10) / 2 = 1. It reads
  // local values alone, so it neither needs nor fills the kept poses.
  const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
  // An axis scaled to nearly 0 has no inverse; its coordinate becomes 0 instead of infinity.
  auto safeDiv = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Setting the same parent again changes nothing, not even the place among siblings.
  if (parent == parent_) return;
  GameObject& go = GetGameObject();
  if (parent != nullptr) {
    if (parent->GetGameObject().IsTemplate() != go.IsTemplate()) {
      Log::Error("A live object and a template cannot be parented to each other", &go);
      return;
    }
    // A cycle would make the walks up the parents and down the children endless.
    if (parent == this || parent->IsChildOf(*this)) {
      Log::Error("An object cannot be parented under itself or its own children", &go);
      return;
    }
  }
  // The world pose is only needed to keep it (reparenting pooled objects keeps local values).
  const Vector3 worldPos = worldPositionStays ? Position() : Vector3{};
  const Quaternion worldRot = worldPositionStays ? Rotation() : Quaternion{};
  const Vector3 worldScale = worldPositionStays ? LossyScale() : Vector3{};
  if (parent_ != nullptr)
    parent_->UnlinkChild(*this);
  else
    go.Scene().RemoveRoot(*this);
  if (parent != nullptr)
    parent->LinkChild(*this, parent->ChildCount());
  else
    go.Scene().AddRoot(*this);
  if (worldPositionStays) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent_ != nullptr ? (parent_->Rotation().Inverse() * worldRot).Normalized() : worldRot;
    const Vector3 ps = parent_ != nullptr ? parent_->LossyScale() : Vector3::One();
    // Here a near-zero parent scale leaves the world value as it is, unlike in
    // InverseTransformPoint. Normally a world scale of 6 under a parent of 2 gives a local 3.
    auto safeDiv = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : v; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  GameObject* parentObject = go.ParentObject();
  // Runs once the links and local values are final, since activation can call game code that asks
  // for them. At the top level there is no parent to hold the object inactive.
  go.RefreshActiveInHierarchy(parentObject == nullptr || parentObject->ActiveInHierarchy());
  // Linking has dropped the old poses but told nobody; this notifies the watchers, after the
  // active state has settled.
  Changed();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount())
    throw std::out_of_range("Child index " + std::to_string(index) + " is out of range for " +
                            std::string(DebugName()) + ", which has " + std::to_string(ChildCount()) +
                            " children");
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->GetGameObject().Name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // When this branch lacks the rest of the path, the search goes on with the next sibling of the
    // same name: for "a/b", a second "a" is tried if the first has no "b".
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

int Transform::SiblingIndex() const {
  if (parent_ != nullptr) return static_cast<int>(parent_->children_.find(this));
  const auto& roots = GetGameObject().Scene().Roots();
  const auto it = std::find(roots.begin(), roots.end(), this);
  // A root missing from the list reports 0, the same as the first root.
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  // Top-level objects are not reordered.
  if (parent_ == nullptr) return;
  ChildList& list = parent_->children_;
  // Removed first, so the index counts among the remaining siblings: moving A to 1 in A, B, C
  // gives B, A, C. Negative indices become 0, while large ones, such as the 1 << 30 of
  // SetAsLastSibling, are left to the insert.
  list.erase(list.find(this));
  list.insert(static_cast<size_t>(std::max(index, 0)), this);
  parent_->GetGameObject().Reshaped();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at the object itself, so a transform counts as a child of itself; SetParent relies on
  // this walk to refuse cycles.
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

void Transform::LinkChild(Transform& child, int index) {
  // The child may hold a pose from its old place while the new parent holds none. Keeping it would
  // be wrong and would break the rule that lets InvalidateWorld stop early.
  child.InvalidateWorld();
  child.parent_ = this;
  children_.insert(static_cast<size_t>(std::max(index, 0)), &child);
  GetGameObject().AddSubtreeWatchers(child.GetGameObject().subtreeWatchers_);
  GetGameObject().Reshaped();
}

void Transform::UnlinkChild(Transform& child) {
  // A child appears once: stop at it; the list closes the gap from its shorter side
  // (pool containers hold hundreds of children and give up the first ones).
  const size_t at = children_.find(&child);
  // Not a child of this object: its parent pointer and the counts must stay untouched.
  if (at == children_.size()) return;
  children_.erase(at);
  child.InvalidateWorld();
  child.parent_ = nullptr;
  // Widened to a signed type before negating, so that an unsigned count cannot wrap around.
  GetGameObject().AddSubtreeWatchers(-static_cast<int64_t>(child.GetGameObject().subtreeWatchers_));
  GetGameObject().Reshaped();
}

void Transform::TellWatchers(const GameObject& o) {
  // One watcher on the object is enough for all its components to get the call.
  if (o.WatchesTransform())
    for (size_t i = 0; i < o.ComponentCount(); ++i) o.ComponentAt(i).OnTransformChanged();
  // A watcher may not change the hierarchy it is told about: the children are walked
  // straight from the list.
  for (const Transform* child : o.GetTransform().children_) {
    const GameObject& c = child->GetGameObject();
    if (c.SubtreeWatchesTransform()) TellWatchers(c);
  }
}

void Transform::Changed() {
  // Before any notification, so that a watcher asking for its position gets the new one.
  InvalidateWorld();
  GameObject& go = GetGameObject();
  // Only watchers care (colliders); a moved subtree tells each of them, and
  // subtrees without any (an inactive pooled clone, a plain tile) cost nothing.
  if (go.IsTemplate() || !go.SubtreeWatchesTransform()) return;
  TellWatchers(go);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  const WorldPose& w = WorldWithAxes();
  // The axes already include scale, so multiplying a point by this matrix matches TransformPoint.
  return Matrix4x4::FromColumns(w.axisX, w.axisY, w.axisZ, w.origin);
}

}  // namespace engine
