/*
 * Relates distance from the camera to the size of the view; width, bounds and the inverse all rest
 * on the same half-angle tangent.
 */
#include "toolkit/camera/camera_utils.h"

#include <cmath>

namespace toolkit {

float CameraUtils::GetFrustumHeightAtZ(const CameraView& cam, float z) {
  return std::fabs(cam.position.z - z) * 2.0f * std::tan(cam.fieldOfView * 0.5f * kDegToRad);
}

float CameraUtils::GetFrustumWidthAtZ(const CameraView& cam, float z) {
  return GetFrustumHeightAtZ(cam, z) * cam.aspect;
}

CameraUtils::CamBounds CameraUtils::GetCamBounds(const CameraView& cam, float z) {
  const float half = GetFrustumHeightAtZ(cam, z) * 0.5f;
  return CamBounds{cam.position.y + half, cam.position.y - half};
}

// With a 90 degree view, aspect 2, z 0 and width 8 this gives -2.
float CameraUtils::GetCamZForFrustumWidthAtZ(const CameraView& cam, float z, float width) {
  return z + width / (std::tan(cam.fieldOfView * 0.5f * kDegToRad) * -2.0f * cam.aspect);
}

}  // namespace toolkit
