#pragma once
// ScreenAutorotation: follows the device's own auto-rotate setting. Each time the
// application gains focus (the player may have changed the setting meanwhile),
// automatic rotation to all four orientations is allowed exactly when the
// setting is on, and the orientation mode is automatic rotation; with the
// setting off the screen therefore keeps the orientation it has.
//
// The setting is read through the Android bridge (Settings.System
// "accelerometer_rotation"); an error of the Android side reaches the caller.

#include "platform/scene/component.h"

namespace toolkit {

class ScreenAutorotation final : public engine::Component {
  ENGINE_COMPONENT(ScreenAutorotation)

 public:
  ScreenAutorotation() = default;
  ScreenAutorotation(const ScreenAutorotation&) = default;

  void OnApplicationFocus(bool focused) override {
    if (focused) ToggleAutoRotation();
  }
  /// Applies the device's setting to the screen.
  void ToggleAutoRotation();

 private:
  static bool DeviceAutoRotationIsOn();
};

}  // namespace toolkit
