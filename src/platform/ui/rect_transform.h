#pragma once
// RectTransform: the Transform of a user-interface element, a rectangle laid out
// relative to its parent's rectangle.
//
//   AnchorMin / AnchorMax       corners of the anchor box, as fractions of the parent rect
//   Pivot                       the point of the rect that sits at the local position (0..1)
//   AnchoredPosition            the pivot's offset from the anchor reference point
//   SizeDelta                   the rect's size minus the anchor box's size
//   OffsetMin / OffsetMax       lower-left / upper-right corner offsets from the anchor box
//   Rect()                      the rect in its own local space (pivot at the origin)
//   RectInParent()              the rect in the parent's local space
//   WorldCorners()              the four corners in world space (screen pixels under a
//                               screen-space canvas): lower-left, upper-left, upper-right,
//                               lower-right
//   ContainsWorldPoint(p)       whether a world point falls inside the rect
//
// The local position (Transform) and the anchored position are two views of one
// place: whichever was set last wins. A change of anchors, pivot or size re-lays
// the children, which keep their anchored positions, as in any anchored layout; so
// does a clone, laid out by its anchors under the parent it is instantiated in.
// An element whose parent is not a RectTransform lays out against an empty rect
// at the parent's origin.
//
// Create one with scene.CreateGameObject(name, parent, std::make_unique<RectTransform>()).

#include "platform/math/vector.h"
// game_object.h first: it brings transform.h in the order its templates need.
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {

/// An axis-aligned rectangle; (x, y) is its lower-left corner.
struct UIRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Min edges inclusive, max edges exclusive; an empty or negative rect holds nothing.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool operator==(const UIRect&) const = default;
};

class RectTransform : public Transform {
  ENGINE_COMPONENT(RectTransform)

 public:
  RectTransform() = default;

  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  /// The pivot's offset from the anchor reference point (honours any local move made since).
  Vector2 AnchoredPosition() const;
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;

  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 sizeDelta);
  void SetAnchoredPosition(Vector2 position);
  /// Moves the lower-left corner, keeping the upper-right one.
  void SetOffsetMin(Vector2 offset);
  /// Moves the upper-right corner, keeping the lower-left one.
  void SetOffsetMax(Vector2 offset);
  /// Sets the rect's size, whatever the anchors (the size delta absorbs the anchor box).
  void SetSize(Vector2 size);

  /// The rect in its own local space: the pivot is at the origin.
  UIRect Rect() const;
  /// The rect in the parent's local space, with this element's own scale applied
  /// around its pivot (its own rotation is not).
  UIRect RectInParent() const;
  /// The parent's RectTransform, or nullptr.
  RectTransform* ParentRect() const;
  /// Lower-left, upper-left, upper-right, lower-right, in world space.
  void WorldCorners(Vector3 (&corners)[4]) const;
  /// Whether a world point (z ignored) lies inside the rect, rotation and scale included.
  /// A rect flattened to zero scale on an axis contains nothing.
  bool ContainsWorldPoint(Vector3 worldPoint) const;

  /// Lays the element out under the parent it was created or cloned under.
  void Awake() override;

  /// A clone copies the pose and the layout (the anchored position and the local
  /// x/y it was last derived from travel together).
  static constexpr auto Fields() {
    return FieldsOf<RectTransform>(Transform::Fields(), Designer<&RectTransform::anchorMin_>("anchorMin"),
                                   Designer<&RectTransform::anchorMax_>("anchorMax"),
                                   Designer<&RectTransform::pivot_>("pivot"),
                                   Designer<&RectTransform::sizeDelta_>("sizeDelta"),
                                   Designer<&RectTransform::anchoredPosition_>("anchoredPosition"),
                                   Designer<&RectTransform::syncedLocal_>("syncedLocal"));
  }

 private:
  UIRect ParentRectOrEmpty() const;
  Vector2 AnchorReference() const;
  void SyncFromLocalPosition() const;
  void ApplyLocalPosition();
  /// Re-reads pending local moves of this subtree before the layout changes.
  void SyncSubtree() const;
  /// Puts this subtree back in place after the layout changed.
  void ApplySubtree();
  template <class F>
  void ChangeLayout(F&& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchoredPosition_{};
  /// The local x/y last derived from (or written for) the anchored position.
  mutable Vector2 syncedLocal_{};
};

}  // namespace engine
