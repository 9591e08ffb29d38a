/*
 * Places the picture in a drawable and converts window points to match. Letterbox does the aspect
 * arithmetic, LetterboxInSafeArea runs it on the drawable less its insets and shifts the result,
 * and FitInSafeArea chooses between the filled safe area and that letterbox. No state is kept
 * between calls.
 */
#include "platform/host/viewport_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

ViewportRect ViewportLayout::Letterbox(int drawableWidth, int drawableHeight, float aspect) {
  const int w = std::max(drawableWidth, 1);
  const int h = std::max(drawableHeight, 1);
  // A zero, negative, infinite or NaN aspect falls back to the design's, which keeps the division
  // by a below defined.
  const float a = aspect > 0.0f && std::isfinite(aspect) ? aspect : kDesignAspect;
  ViewportRect rect;
  if (static_cast<float>(w) > static_cast<float>(h) * a) {
    // Wider than the design: bars left and right.
    rect.height = h;
    // 1920 x 1080 at 9:16: 607.5 rounds to 608, and x becomes 656. The lower bound keeps a tiny
    // aspect from giving width 0.
    rect.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * a)), 1, w);
  } else {
    rect.width = w;
    rect.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) / a)), 1, h);
  }
  rect.x = (w - rect.width) / 2;
  rect.y = (h - rect.height) / 2;
  return rect;
}

ViewportRect ViewportLayout::LetterboxInSafeArea(int drawableWidth, int drawableHeight, int top, int right,
                                                 int bottom, int left, float aspect) {
  const int w = std::max(drawableWidth, 1);
  const int h = std::max(drawableHeight, 1);
  // Left is served before right, and bottom before top, so that at least one pixel remains: width
  // 100 with left 80 and right 50 gives l = 80, r = 19.
  const int l = std::clamp(left, 0, w - 1);
  const int r = std::clamp(right, 0, w - 1 - l);
  const int b = std::clamp(bottom, 0, h - 1);
  const int t = std::clamp(top, 0, h - 1 - b);
  ViewportRect rect = Letterbox(w - l - r, h - t - b, aspect);
  rect.x += l;
  rect.y += b;  // GL rows count from the bottom
  return rect;
}

ViewportRect ViewportLayout::Fit(int drawableWidth, int drawableHeight) {
  return FitInSafeArea(drawableWidth, drawableHeight, 0, 0, 0, 0);
}

ViewportRect ViewportLayout::FitInSafeArea(int drawableWidth, int drawableHeight, int top, int right,
                                           int bottom, int left) {
  const ViewportRect safe =
      LetterboxInSafeArea(drawableWidth, drawableHeight, top, right, bottom, left, 0.0001f);
  // The safe area itself (a letterbox of a very tall aspect fills its height): now as
  // wide as the drawable's safe part allows.
  const int w = std::max(drawableWidth, 1);
  // Same clamping order as in LetterboxInSafeArea; otherwise the filled and letterboxed results
  // would disagree about the edges.
  const int l = std::clamp(left, 0, w - 1);
  const int r = std::clamp(right, 0, w - 1 - l);
  ViewportRect area{l, safe.y, w - l - r, safe.height};
  // A 1080 x 2400 area is filled, since 1080 <= 1350; 1920 x 1080 goes on to the letterbox.
  if (static_cast<float>(area.width) <= static_cast<float>(area.height) * kDesignAspect) return area;
  return LetterboxInSafeArea(drawableWidth, drawableHeight, top, right, bottom, left);
}

Vector2 ViewportLayout::ToViewport(Vector2 windowPoint, int windowWidth, int windowHeight, int drawableWidth,
                                   int drawableHeight, const ViewportRect& viewport) {
  const float sx =
      static_cast<float>(std::max(drawableWidth, 1)) / static_cast<float>(std::max(windowWidth, 1));
  const float sy =
      static_cast<float>(std::max(drawableHeight, 1)) / static_cast<float>(std::max(windowHeight, 1));
  const float px = windowPoint.x * sx;
  // Drawable rows counted from the bottom.
  const float py = static_cast<float>(std::max(drawableHeight, 1)) - windowPoint.y * sy;
  return {px - static_cast<float>(viewport.x), py - static_cast<float>(viewport.y)};
}

}  // namespace engine
