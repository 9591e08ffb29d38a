#pragma once
// Screen orientation as the game asks for it: which orientations the device may
// rotate to by itself, and the orientation mode. The host applies them (a phone
// build passes them to its activity; the desktop window has no orientation and
// only keeps them).
//
//   Screen::autorotateToPortrait ... autorotateToLandscapeRight   allowed automatic rotations
//   Screen::orientation                                          fixed, or AutoRotation
//
// With AutoRotation and none of the four allowed, the screen stays as it is.
// Main thread only.

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
  static inline bool autorotateToPortrait = true;
  static inline bool autorotateToPortraitUpsideDown = true;
  static inline bool autorotateToLandscapeLeft = true;
  static inline bool autorotateToLandscapeRight = true;
  static inline ScreenOrientation orientation = ScreenOrientation::AutoRotation;
};

}  // namespace engine
