#pragma once
// Camera: a perspective view of the scene from its object's pose, looking along the
// object's forward (+z) with +y up.
//
//   fieldOfView, nearClipPlane, farClipPlane   vertical angle in degrees; clip distances
//   rect                        the viewport, as shares of the screen (0, 0, 1, 1: all of it)
//   backgroundColor             what the view is cleared to
//   PixelRect(), Aspect()       the viewport in screen pixels (the screen is
//                               Canvas::ScreenSize(), which the host keeps up to date)
//   WorldToCameraMatrix()       world to view space, OpenGL style (looking down -z)
//   ProjectionMatrix()          view to clip space for the viewport's aspect
//   WorldToViewportPoint(p)     x, y in [0, 1] across the viewport (origin lower-left);
//                               z is the depth in world units in front of the camera,
//                               negative for a point behind it
//   WorldToScreenPoint(p)       the same in screen pixels (origin lower-left, y up)
//   ViewportPointToRay(v), ScreenPointToRay(p)   the ray from the near plane through a point
//   RenderWorldToCameraMatrix(), RenderWorldToViewportPoint(p)
//                               the same from where the camera is drawn this frame
//                               (InterpolatedPose): for drawing and for what sits over
//                               the drawn world; game logic keeps the stepped ones
//   Camera::Main(scene)         the first enabled camera of the scene, or nullptr
//
// A degenerate viewport (zero width or height) answers with an aspect of 1 rather than
// dividing by zero.

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  ///< unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera)

 public:
  Camera() = default;
  Camera(const Camera& other) = default;

  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  UIRect rect{0.0f, 0.0f, 1.0f, 1.0f};
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  UIRect PixelRect() const;
  float Aspect() const;
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
  Matrix4x4 ProjectionMatrix(float aspect) const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Matrix4x4 RenderWorldToCameraMatrix() const;
  Vector3 RenderWorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  static Camera* Main(engine::Scene& scene);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  Vector3 ToViewport(const Vector3& world, const Vector3& eye, const Quaternion& rotation) const;
  RegistrySlot slot_;
};

}  // namespace engine
