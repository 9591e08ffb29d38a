#pragma once
// Canvas: the root of a tree of user-interface elements.
//
//   renderMode                  ScreenSpaceOverlay (drawn over the game, hit by touches)
//                               or WorldSpace (a panel placed in the 3D world)
//   sortingOrder, overrideSorting   higher orders are drawn and hit on top; a nested
//                               canvas keeps its parent's order unless it overrides it
//   scaleMode, scaleFactor, referenceResolution, matchWidthOrHeight
//                               how a screen-space root canvas scales its content: at a
//                               constant factor, or so that the reference resolution
//                               fills the screen (matching width 0 ... height 1)
//   ScaleFactor()               the factor in use
//   Refresh()                   re-applies screen size and scale after fields changed
//   Canvas::SetScreenSize(size) the device's screen in pixels; refreshes every canvas
//   Canvas::EnabledCanvases(scene, out)   the enabled canvases of a scene, in the
//                               order they were enabled (for hit tests and rendering)
//
// A screen-space root canvas drives its own RectTransform: its rect covers the
// screen divided by the scale factor, and its scale is the scale factor, so world
// positions under it are screen pixels (origin at the lower-left corner, y up).

#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace engine {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;

  Canvas() = default;
  Canvas(const Canvas& other) = default;

  /// True when no enabled canvas sits above this one.
  bool IsRootCanvas() const;
  /// The outermost enabled canvas of this tree (this one when it is the root).
  const Canvas& RootCanvas() const;
  /// The order used for drawing and hit tests: a nested canvas inherits its parent's
  /// order unless it overrides sorting.
  int EffectiveSortingOrder() const;
  /// The scale applied to a screen-space root canvas (1 for the others).
  float ScaleFactor() const;
  /// The canvas's RectTransform, or nullptr when its object has a plain Transform.
  RectTransform* Rect() const;
  /// Re-applies the screen size and the scale to a screen-space root canvas.
  void Refresh();

  /// The screen in pixels (1080 x 1920 until the host tells otherwise).
  static Vector2 ScreenSize();
  /// Sets the screen size and refreshes every enabled canvas. Non-positive sizes are
  /// refused with an error.
  static void SetScreenSize(Vector2 size);
  /// The enabled canvases of `scene`, in the order they were enabled.
  static void EnabledCanvases(const engine::Scene& scene, std::vector<Canvas*>& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float ComputeScale() const;
};

/// The nearest enabled canvas on `object` or above it, or nullptr.
Canvas* CanvasOf(const GameObject& object);

}  // namespace engine
