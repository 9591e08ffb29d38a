#pragma once
// SortingLayer: gives the mesh renderer of its object a sorting layer and an
// order inside it, so that flat pieces drawn on top of each other keep the order
// the designer chose. Applied at creation; Apply() again after changing the values.

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace toolkit {

class SortingLayer final : public engine::Component {
  ENGINE_COMPONENT(SortingLayer)

 public:
  /// Editor-set.
  std::string SortingLayerName = "Default";
  int32_t SortingOrder = 0;

  SortingLayer() = default;
  SortingLayer(const SortingLayer&) = default;

  void Awake() override { Apply(); }
  /// Copies both values to the mesh renderer on the same object; an error when there is none.
  void Apply();
};

}  // namespace toolkit
