#include "content/camera_reader.h"

#include "content/json_values.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace tilerush::content {

CameraDesc ReadCameraFile(const std::filesystem::path& dataDir, Report& report) {
  CameraDesc desc;
  try {
    const Json j = LoadJsonFile(dataDir / kCameraFile);
    CameraDesc read = desc;
    ReadMembers(j,
                {
                    Ignored("comment"),
                    Optional("offset", read.offset, AsVector3),
                    Optional("pitch", read.pitch,
                             [](const Json& v) { return InRange(AsFloat(v), 5.0f, 90.0f, "pitch"); }),
                    Optional("fieldOfView", read.fieldOfView,
                             [](const Json& v) { return InRange(AsFloat(v), 10.0f, 120.0f, "fieldOfView"); }),
                    Optional("nearClipPlane", read.nearClipPlane, Positive("nearClipPlane")),
                    Optional("farClipPlane", read.farClipPlane, Positive("farClipPlane")),
                    Optional("lookAhead", read.lookAhead, AsFloat),
                    Optional("doorPull", read.doorPull, Ratio("doorPull")),
                    Optional("maxDoorPull", read.maxDoorPull, NonNegative("maxDoorPull")),
                    Optional("background", read.background, AsColor),
                });
    if (read.farClipPlane <= read.nearClipPlane)
      throw JsonError("/farClipPlane", "must be beyond nearClipPlane");
    desc = read;
  } catch (const JsonError& e) {
    report.Fault(kCameraFile, e.Pointer(), e.Reason());
  }
  return desc;
}

engine::Camera& BuildCamera(engine::Scene& scene, engine::Transform& rig, const CameraDesc& desc) {
  engine::GameObject& object = scene.CreateChild("Camera", rig);
  // The view's centre falls `lookAhead` in front of the player, who thus sits low on the screen.
  object.GetTransform().SetLocalPosition(desc.offset + engine::Vector3(0.0f, 0.0f, desc.lookAhead));
  object.GetTransform().SetLocalRotation(engine::Quaternion::Euler(desc.pitch, 0.0f, 0.0f));
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = desc.fieldOfView;
  camera.nearClipPlane = desc.nearClipPlane;
  camera.farClipPlane = desc.farClipPlane;
  camera.backgroundColor = desc.background;
  return camera;
}

}  // namespace tilerush::content
