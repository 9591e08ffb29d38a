#pragma once
// PlaceBetween: Place() puts the object at the midpoint of two others (called
// from an animation event or a designer's binding).

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace toolkit {

class PlaceBetween final : public engine::Component {
  ENGINE_COMPONENT(PlaceBetween)

 public:
  /// Editor-set: the two ends.
  engine::Ref<engine::Transform> obj1;
  engine::Ref<engine::Transform> obj2;

  PlaceBetween() = default;
  PlaceBetween(const PlaceBetween&) = default;

  /// Moves to the midpoint of the two ends' world positions; nothing unless both are set.
  void Place() {
    if (!obj1 || !obj2) return;
    GetTransform().SetPosition((obj1->Position() + obj2->Position()) * 0.5f);
  }
};

}  // namespace toolkit
