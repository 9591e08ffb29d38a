/*
 * Converts points between world, viewport and screen space and builds the view and projection
 * matrices from the object's transform. ToViewport does the projection for both the stepped pose
 * and the drawn one, and the screen conversions pass through viewport shares, so PixelRect decides
 * where they land. ViewportPointToRay runs the same geometry backwards and has to change together
 * with ToViewport. Enabling puts the camera in the scene's registry, where Main finds it.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/render/interpolated_pose.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"

namespace engine {

UIRect Camera::PixelRect() const {
  const Vector2 screen = Canvas::ScreenSize();
  return {rect.x * screen.x, rect.y * screen.y, rect.width * screen.x, rect.height * screen.y};
}

float Camera::Aspect() const {
  // A viewport over the left half of a 1920 by 1080 screen gives 960 / 1080, about 0.89.
  const UIRect pixels = PixelRect();
  return pixels.width > 0.0f && pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  // The inverse of the unscaled pose, then z flipped: OpenGL's view looks down -z.
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
         Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::RenderWorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::TRS(InterpolatedPose::RenderPositionOf(t),
                                                                InterpolatedPose::RenderRotationOf(t),
                                                                Vector3::One())
                                                     .Inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform& t = GetTransform();
  return ToViewport(world, t.Position(), t.Rotation());
}

Vector3 Camera::RenderWorldToViewportPoint(const Vector3& world) const {
  const Transform& t = GetTransform();
  return ToViewport(world, InterpolatedPose::RenderPositionOf(t), InterpolatedPose::RenderRotationOf(t));
}

Vector3 Camera::ToViewport(const Vector3& world, const Vector3& eye, const Quaternion& rotation) const {
  const Vector3 local = rotation.Inverse() * (world - eye);
  const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // On the camera's plane itself the point has no projection: it lands at the centre.
  const float depth = std::fabs(local.z) > Mathf::Epsilon ? local.z : Mathf::Epsilon;
  const float ndcX = local.x / (depth * tanHalf * Aspect());
  // With a 60 degree field of view tanHalf is about 0.577, so a point 5.77 up at depth 10 gets
  // ndcY 1 and lands on the top edge.
  const float ndcY = local.y / (depth * tanHalf);
  // The true local.z is returned, not the substituted depth: behind the camera x and y come out
  // mirrored, and the negative z is how a caller can tell.
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const UIRect pixels = PixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const UIRect pixels = PixelRect();
  // An axis without extent answers with the centre instead of dividing by zero.
  return {pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.5f,
          pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.5f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  const Transform& t = GetTransform();
  const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  const Vector3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf,
                      1.0f};
  const Vector3 direction = (t.Rotation() * local).Normalized();
  // local has z = 1, so scaling it by nearClipPlane lands on the near plane; the unit direction
  // would fall short of it away from the centre.
  return {t.Position() + (t.Rotation() * local) * nearClipPlane, direction};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
  return ViewportPointToRay({v.x, v.y});
}

Camera* Camera::Main(engine::Scene& scene) {
  const auto& cameras = RenderRegistry::Of(scene).Cameras();
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
  RenderRegistry::Of(Scene()).Add(*this);
}
void Camera::OnDisable() {
  RenderRegistry::Of(Scene()).Remove(*this);
}

}  // namespace engine
