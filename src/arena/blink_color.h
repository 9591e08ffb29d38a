#pragma once
// BlinkColor: swings a renderer's colour back and forth between two colours.
//
// While active it writes colorStart -> colorEnd shaped by colorAnim over
// timeAnimColor seconds, turns back, and so on; a turning point costs one frame.
// The phase (elapsedTime, blink) can be copied from a running blink into a new one
// so that several blinking tiles stay in step. Switched off, it leaves the
// renderer in the first colour it was given. It is in the per-frame list only
// while it blinks, and only once something draws the scene: until then (a headless
// run) an active blink holds its first colour and its phase.

#include "platform/math/color.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "toolkit/animation/animation_curve.h"

namespace tilerush {

class BlinkColor : public engine::Component, public engine::PictureWork {
  ENGINE_COMPONENT(BlinkColor)

 public:
  BlinkColor() = default;
  BlinkColor(const BlinkColor& other) = default;

  float timeAnimColor = 0.5f;         ///< one half of a blink, seconds
  toolkit::AnimationCurve colorAnim;  ///< shapes each half

  /// Starts (or stops) the blink between `colorChara` and `colorB` at the given
  /// phase; the renderer shows `colorChara` at once either way.
  void ActiveBlink(bool active, const engine::Color& colorChara, const engine::Color& colorB,
                   float elapsedTime, bool blink);

  bool isActive() const { return isActive_; }
  float elapsedTime() const { return elapsedTime_; }
  bool blink() const { return blink_; }
  /// The renderer it paints (the one on its own object).
  engine::Renderer* Mesh() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FollowPicture(bool drawn) override;

 private:
  engine::Ref<engine::Renderer> mesh;
  bool isActive_ = false;
  float elapsedTime_ = 0.0f;
  engine::Color colorStart = engine::Color::Clear();
  engine::Color colorEnd = engine::Color::Clear();
  bool blink_ = false;
};

}  // namespace tilerush
