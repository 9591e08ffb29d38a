#pragma once
// Components that keep an interface element over a place in the 3D world, through
// UIUtils::AlignToWorldPosition (the main camera's view).
//
//   UIAlignToWorldPosition   over a fixed world point
//     targetPosition, keepAligned   aligned before the first frame, then every frame
//                                   while keepAligned
//     AlignNow()                    aligns once
//   UIAlignToWorldTarget     over a moving object
//     target (optional), keepAligned   aligned before the first frame when a target
//                                   is set, then every frame while keepAligned and a
//                                   target lives
//
// Each works on its own object's RectTransform (nothing happens on a plain
// Transform). keepAligned is read when the component starts; SetKeepAligned changes
// it later. An element that is not kept aligned costs nothing per frame.

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace toolkit {

class UIAlignToWorldPosition : public engine::Component {
  ENGINE_COMPONENT(UIAlignToWorldPosition)

 public:
  engine::Vector3 targetPosition;
  bool keepAligned = false;

  UIAlignToWorldPosition() = default;
  UIAlignToWorldPosition(const UIAlignToWorldPosition& other) = default;

  void AlignNow();
  void SetKeepAligned(bool keep);

  void Start() override;
  void Update() override { AlignNow(); }
};

class UIAlignToWorldTarget : public engine::Component {
  ENGINE_COMPONENT(UIAlignToWorldTarget)

 public:
  engine::Ref<engine::Transform> target;
  bool keepAligned = false;

  UIAlignToWorldTarget() = default;
  UIAlignToWorldTarget(const UIAlignToWorldTarget& other) = default;

  void SetKeepAligned(bool keep);

  void Start() override;
  void Update() override;

 private:
  void Align();
};

}  // namespace toolkit
