/*
 * Rumbles the first SDL haptic device that supports it, opening it on the first IsAvailable or
 * Play call and keeping it until the singleton is destroyed.
 */
#include "platform/haptics/haptic_rumble.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

HapticRumble& HapticRumble::Instance() {
  static HapticRumble rumble;
  return rumble;
}

HapticRumble::~HapticRumble() {
  // At exit the host may have shut SDL down already, closing the device with it.
  if (!initialised_ || SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
  if (haptic_ != nullptr) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void HapticRumble::TryOpen() {
  if (tried_) return;
  // Set before the attempt, so a failure is remembered too: a device connected later is not looked
  // for.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  initialised_ = true;
  for (int i = 0; i < SDL_NumHaptics() && haptic_ == nullptr; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h == nullptr) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
    } else {
      SDL_HapticClose(h);
    }
  }
}

bool HapticRumble::IsAvailable() {
  TryOpen();
  return haptic_ != nullptr;
}

bool HapticRumble::Play(float strength, uint32_t milliseconds) {
  if (!IsAvailable()) return false;
  // Strength is clamped, so 1.5 plays as 1.0.
  return SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), std::clamp(strength, 0.0f, 1.0f),
                              milliseconds) == 0;
}

void HapticRumble::Stop() {
  // Does not call TryOpen: stopping before any play leaves SDL's haptics unstarted.
  if (haptic_ != nullptr) SDL_HapticRumbleStop(static_cast<SDL_Haptic*>(haptic_));
}

}  // namespace engine
