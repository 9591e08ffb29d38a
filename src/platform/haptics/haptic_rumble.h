#pragma once
// HapticRumble: short rumbles on the first SDL haptic device (a game pad or a
// phone's vibrator as SDL sees it), for the desktop stand-in of the phone's
// vibrator. Opened lazily on the first Play; a machine without a haptic device
// simply does nothing (that is the normal desktop case and is not logged).
//
//   HapticRumble::Instance()          the process's one rumble
//   Play(strength 0..1, milliseconds) true when a device took it
//   Stop(), IsAvailable()

#include <cstdint>

namespace engine {

class HapticRumble {
 public:
  static HapticRumble& Instance();
  ~HapticRumble();
  HapticRumble(const HapticRumble&) = delete;
  HapticRumble& operator=(const HapticRumble&) = delete;

  /// True when a device with rumble support is open (opens it on first ask).
  bool IsAvailable();
  /// Rumbles at `strength` (clamped to 0..1) for `milliseconds`; false without a device.
  bool Play(float strength, uint32_t milliseconds);
  /// Stops a running rumble.
  void Stop();

 private:
  HapticRumble() = default;
  void TryOpen();
  void* haptic_ = nullptr;  ///< SDL_Haptic*, kept opaque so callers need no SDL header
  bool tried_ = false;
  bool initialised_ = false;
};

}  // namespace engine
