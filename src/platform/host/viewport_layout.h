#pragma once
// ViewportLayout: where the portrait design canvas sits in a window's drawable.
//
// The game is made for a 9:16 portrait screen (1080 x 1920). A wider window shows it
// as large as fits, centred, with bars on the sides; a taller one is filled (Fit).
// Every pixel figure here is in drawable pixels (high-DPI aware); window points, the
// unit of mouse events, are converted first.
//
//   Letterbox(drawable, aspect)    the viewport rectangle, GL convention (origin at
//                                  the bottom-left corner of the drawable)
//   LetterboxInSafeArea(...)       the same inside the screen's safe area (phones)
//   Fit / FitInSafeArea(...)       what the window shows: a tall screen filled, a wide
//                                  one letterboxed
//   ToViewport(point, ...)         a window point (origin top-left, y down, as SDL
//                                  reports the mouse) in viewport pixels, origin
//                                  bottom-left, y up: what engine::Input and the UI read
//
// A 0 x 0 or 1 x 1 drawable gives a viewport of at least 1 x 1, never a division
// by zero; points outside the viewport map outside [0, size) rather than clamped,
// so a finger dragged into a bar keeps its direction.

#include "platform/math/vector.h"

namespace engine {

struct ViewportRect {
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;

  bool operator==(const ViewportRect&) const = default;
};

struct ViewportLayout {
  /// Width divided by height of the design canvas.
  static constexpr float kDesignAspect = 1080.0f / 1920.0f;

  /// The largest rectangle of aspect `aspect` centred in a drawable of the given size.
  static ViewportRect Letterbox(int drawableWidth, int drawableHeight, float aspect = kDesignAspect);
  /// What the game shows in: the whole drawable when it is taller than the design (a
  /// phone's tall screen: the interface anchors to its edges, the world view grows),
  /// else Letterbox (bars beside a wide window).
  static ViewportRect Fit(int drawableWidth, int drawableHeight);
  /// Fit inside the drawable less its unsafe edges (as LetterboxInSafeArea).
  static ViewportRect FitInSafeArea(int drawableWidth, int drawableHeight, int top, int right, int bottom,
                                    int left);

  /// The letterbox inside the drawable less its unsafe edges (a notch, rounded corners,
  /// a home bar: drawable pixels taken off each side), so that the interface stays where
  /// it can be seen and touched. Negative insets count as 0; insets wider than the
  /// drawable leave a viewport of at least 1 x 1 inside it.
  static ViewportRect LetterboxInSafeArea(int drawableWidth, int drawableHeight, int top, int right,
                                          int bottom, int left, float aspect = kDesignAspect);

  /// Maps a window point to viewport pixels (origin bottom-left, y up). `windowWidth` and
  /// `windowHeight` are in points, the drawable size in pixels (they differ on high-DPI screens).
  static Vector2 ToViewport(Vector2 windowPoint, int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight, const ViewportRect& viewport);
};

}  // namespace engine
