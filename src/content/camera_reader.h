#pragma once
// The race camera's look from <data>/camera/camera.json: its place on the rig that
// follows the player, how far down it looks, its lens, the background, and the light
// it sees the arena in (the sun, the sky's and the ground's ambient, the fog towards
// the back, in the fog colour or else the background's).
//
//   ReadCameraFile(dataDir, report)   the description; a missing or bad file is a
//                                     fault in `report` and the defaults stand
//   BuildCamera(scene, rig, desc)     the camera object under the rig

#include <filesystem>

#include "content/report.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/scene.h"

namespace engine {
class Camera;
}

namespace tilerush::content {

inline constexpr const char* kCameraFile = "camera/camera.json";

struct CameraDesc {
  engine::Vector3 offset{0.0f, 12.5f, -8.2f};  ///< from the followed point, world units
  float pitch = 54.0f;                         ///< degrees below the horizon
  float fieldOfView = 46.0f;                   ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 220.0f;
  float lookAhead = 3.2f;    ///< the followed point sits this far behind the view's centre
  float doorPull = 0.0f;     ///< share of the way to the player's door the view leans, 0..1
  float maxDoorPull = 0.0f;  ///< ... at most this far, world units
  engine::Color background = engine::Color(0.56f, 0.78f, 0.91f);
  engine::Lighting light;
};

CameraDesc ReadCameraFile(const std::filesystem::path& dataDir, Report& report);
engine::Camera& BuildCamera(engine::Scene& scene, engine::Transform& rig, const CameraDesc& desc);

}  // namespace tilerush::content
