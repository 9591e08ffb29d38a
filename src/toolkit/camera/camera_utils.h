#pragma once
// CameraUtils: frustum arithmetic for a perspective camera looking along the
// world z axis, with a vertical field of view in degrees.
//
//   GetFrustumHeightAtZ / GetFrustumWidthAtZ   the view's extent on the plane at depth z
//   GetCamBounds                               top and bottom of the view on that plane
//   GetCamZForFrustumWidthAtZ                  the camera z at which the view is `width`
//                                              wide at depth z (in front of it, on the
//                                              negative side)
//
// The camera is given as a CameraView: its world position, field of view and
// aspect ratio (width / height), read from whichever camera the caller holds.

#include "platform/math/vector.h"

namespace toolkit {

struct CameraView {
  engine::Vector3 position;
  /// Vertical, in degrees.
  float fieldOfView = 60.0f;
  /// Width / height.
  float aspect = 16.0f / 9.0f;
};

class CameraUtils {
 public:
  /// Top and bottom of the view on a plane, in world units.
  struct CamBounds {
    float top = 0.0f;
    float bottom = 0.0f;
  };

  /// |camera z - z| * 2 * tan(fov / 2); alike in front of and behind the camera.
  static float GetFrustumHeightAtZ(const CameraView& cam, float z);
  /// The height times the aspect ratio.
  static float GetFrustumWidthAtZ(const CameraView& cam, float z);
  /// Camera y plus and minus half the height at `z`.
  static CamBounds GetCamBounds(const CameraView& cam, float z);
  /// z + width / (tan(fov / 2) * -2 * aspect).
  static float GetCamZForFrustumWidthAtZ(const CameraView& cam, float z, float width);

 private:
  static constexpr float kDegToRad = 0.017453292f;
};

}  // namespace toolkit
