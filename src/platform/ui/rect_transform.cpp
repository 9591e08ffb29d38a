/*
 * Turns anchors, pivot, size delta and anchored position into a local position and a rect, both
 * measured against the parent's rect. The local position can also be moved from outside, so
 * syncedLocal_ remembers the last one that matched the layout fields. Changes that can shift
 * descendants go through ChangeLayout, which first reads outside moves in the subtree, then
 * changes the fields, then writes the positions back. Rects are computed through the parents on
 * demand, not stored.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
  return ComponentCast<RectTransform>(Parent());
}

UIRect RectTransform::ParentRectOrEmpty() const {
  const RectTransform* parent = ParentRect();
  return parent != nullptr ? parent->Rect() : UIRect{};
}

// The point in the parent's space that the anchored position counts from. In a parent of 200 x 100
// with a central pivot, anchors (0, 0) to (0.5, 1) span (-100, -50) to (0, 50), and a pivot of
// (0.5, 0.5) puts the reference at (-50, 0).
Vector2 RectTransform::AnchorReference() const {
  const UIRect p = ParentRectOrEmpty();
  const Vector2 boxMin = p.Min() + Mul(p.Size(), anchorMin_);
  const Vector2 boxMax = p.Min() + Mul(p.Size(), anchorMax_);
  return boxMin + Mul(boxMax - boxMin, pivot_);
}

void RectTransform::SyncFromLocalPosition() const {
  // Someone moved the element through the Transform: that move is the truth now.
  const Vector3& local = LocalPosition();
  // Exact comparison works because ApplyLocalPosition records the same floats it sets; a change of
  // z alone is not a layout move.
  if (local.x == syncedLocal_.x && local.y == syncedLocal_.y) return;
  anchoredPosition_ = Vector2{local.x, local.y} - AnchorReference();
  syncedLocal_ = {local.x, local.y};
}

void RectTransform::ApplyLocalPosition() {
  const Vector2 p = AnchorReference() + anchoredPosition_;
  syncedLocal_ = p;
  const Vector3& local = LocalPosition();
  if (local.x != p.x || local.y != p.y) SetLocalPosition({p.x, p.y, local.z});
}

void RectTransform::SyncSubtree() const {
  SyncFromLocalPosition();
  for (int i = 0; i < ChildCount(); ++i)
    if (const auto* child = ComponentCast<const RectTransform>(GetChild(i))) child->SyncSubtree();
}

void RectTransform::ApplySubtree() {
  ApplyLocalPosition();
  // A child without a RectTransform ends its branch: rects below it measure from an empty parent
  // rect, which this change cannot alter.
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* child = ComponentCast<RectTransform>(GetChild(i))) child->ApplySubtree();
}

template <class F>
void RectTransform::ChangeLayout(F&& change) {
  // Outside moves must be read against the old layout. After the change the anchor reference may
  // differ, and the same local position would give a wrong anchored position.
  SyncSubtree();
  change();
  ApplySubtree();
}

void RectTransform::Awake() {
  // A clone arrives with its template's local position, computed against the
  // template's parent; its anchors decide where it sits here. A local move made
  // while it waited inactive still wins.
  SyncFromLocalPosition();
  ApplyLocalPosition();
}

Vector2 RectTransform::AnchoredPosition() const {
  SyncFromLocalPosition();
  return anchoredPosition_;
}

Vector2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Mul(sizeDelta_, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  ChangeLayout([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  ChangeLayout([&] { anchorMax_ = anchor; });
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
  ChangeLayout([&] {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
  });
}

void RectTransform::SetPivot(Vector2 pivot) {
  ChangeLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  ChangeLayout([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  // No subtree walk is needed, since moving an element changes neither its size nor its pivot. An
  // outside move not yet read is overwritten.
  anchoredPosition_ = position;
  ApplyLocalPosition();
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  ChangeLayout([&] {
    // Moves the lower-left edges and keeps the upper-right ones. With width 100, pivot 0.5 and
    // position 0 the edges are -50 and 50; an offset of -30 gives delta 20, width 80 and position
    // 10, so the edges are -30 and 50.
    const Vector2 delta = offset - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
    sizeDelta_ -= delta;
    anchoredPosition_ += Mul(delta, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
  });
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  ChangeLayout([&] {
    const Vector2 delta =
        offset - (anchoredPosition_ + Mul(sizeDelta_, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y}));
    sizeDelta_ += delta;
    // Shifting by the pivot's share of the growth keeps the lower-left edges where they were.
    anchoredPosition_ += Mul(delta, pivot_);
  });
}

void RectTransform::SetSize(Vector2 size) {
  ChangeLayout([&] {
    const UIRect p = ParentRectOrEmpty();
    // Takes off what the anchors already supply: stretched from 0 to 1 in a parent 200 wide, a
    // size of 150 needs a delta of -50.
    sizeDelta_ = size - Mul(p.Size(), anchorMax_ - anchorMin_);
  });
}

UIRect RectTransform::Rect() const {
  const UIRect p = ParentRectOrEmpty();
  const Vector2 size = Mul(p.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
  // The pivot is the local origin, so 100 x 40 with a pivot of (0.5, 0) starts at (-50, 0).
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

UIRect RectTransform::RectInParent() const {
  const UIRect own = Rect();
  const Vector3& s = LocalScale();
  const Vector3& local = LocalPosition();
  const float x0 = local.x + own.x * s.x;
  const float x1 = local.x + (own.x + own.width) * s.x;
  const float y0 = local.y + own.y * s.y;
  const float y1 = local.y + (own.y + own.height) * s.y;
  // A negative scale swaps the edges, hence the minimum and the absolute size. Rotation is not
  // taken into account.
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

void RectTransform::WorldCorners(Vector3 (&corners)[4]) const {
  const UIRect r = Rect();
  // Corner order is lower-left, upper-left, upper-right, lower-right in local space.
  corners[0] = TransformPoint({r.x, r.y, 0});
  corners[1] = TransformPoint({r.x, r.y + r.height, 0});
  corners[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
  corners[3] = TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector3 worldPoint) const {
  const Vector3 scale = LossyScale();
  // An element flattened to almost nothing contains no point, and its scale could not be usefully
  // inverted below.
  if (std::fabs(scale.x) < 1e-9f || std::fabs(scale.y) < 1e-9f) return false;
  // Project onto the element's plane: the depth of the point does not matter.
  const Vector3 plane = TransformPoint({0, 0, 0});
  const Vector3 local = InverseTransformPoint({worldPoint.x, worldPoint.y, plane.z});
  return Rect().Contains({local.x, local.y});
}

}  // namespace engine
