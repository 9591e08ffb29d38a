/*
 * Reads the race camera's description from JSON and, in a separate step, builds the camera object
 * from such a description. Reading works on a copy of the defaults that replaces the result only
 * once every check has passed, so one fault discards the whole file. The light is a nested object
 * with its own reader, which also tells the caller whether a fog colour was given.
 */
#include "content/camera_reader.h"

#include "content/json_values.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace tilerush::content {
namespace {

/// The "light" member; `fogColor` says whether it named its fog's colour.
engine::Lighting ReadLight(const Json& j, const engine::Lighting& defaults, bool& fogColor) {
  // Members the file leaves out keep the values passed in, here those already in the description.
  engine::Lighting light = defaults;
  fogColor = false;
  ReadMembers(j, {
                     Ignored("comment"),
                     Optional("direction", light.direction,
                              [](const Json& v) {
                                // A y of exactly -0.001 is refused. The negated comparison refuses
                                // a NaN as well, which a plain "d.y >= -1e-3f" would let through.
                                const engine::Vector3 d = AsVector3(v);
                                // From above, or the tops the players run on would be dark.
                                if (!(d.y < -1e-3f)) throw JsonError("", "must point downwards (y below 0)");
                                return d;
                              }),
                     Optional("color", light.color, AsColor),
                     Optional("ambient", light.ambient, AsColor),
                     Optional("groundAmbient", light.groundAmbient, AsColor),
                     Optional("fogColor", light.fogColor,
                              [&fogColor](const Json& v) {
                                fogColor = true;
                                return AsColor(v);
                              }),
                     Optional("fogStart", light.fogStart, NonNegative()),
                     Optional("fogEnd", light.fogEnd, NonNegative()),
                     Optional("fogAmount", light.fogAmount, Ratio()),
                 });
  // Checked once both values are final, as either may be a default: a file that gives only
  // fogStart fails too when it reaches the default fogEnd.
  if (light.fogEnd <= light.fogStart) throw JsonError("/fogEnd", "must be beyond fogStart");
  return light;
}

}  // namespace

CameraDesc ReadCameraFile(const std::filesystem::path& dataDir, Report& report) {
  CameraDesc desc;
  try {
    const Json j = LoadJsonFile(dataDir / kCameraFile);
    CameraDesc read = desc;
    bool fogColor = false;
    ReadMembers(
        j, {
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
               Optional("light", read.light,
                        [&read, &fogColor](const Json& v) { return ReadLight(v, read.light, fogColor); }),
           });
    if (read.farClipPlane <= read.nearClipPlane)
      throw JsonError("/farClipPlane", "must be beyond nearClipPlane");
    // This has to wait until all members are read, since the background may come after the light
    // in the file. It also applies when there is no light member at all.
    if (!fogColor) read.light.fogColor = read.background;  // the far arena fades into the sky
    desc = read;
  } catch (const JsonError& e) {
    report.Fault(kCameraFile, e.Pointer(), e.Reason());
  }
  return desc;
}

// Places the camera relative to the rig: by default z is -8.2 + 3.2 = -5.0 at a height of 12.5.
// The light and the two door pull values are not applied here.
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
