// The race camera's file, read from a content folder as the game reads it (the
// content file reader with its checks, then the camera's members), and the camera
// built from what was read.

#include "content/camera_reader.h"
#include "fuzz_support.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = tilerush::fuzz::ScratchFolder();
  tilerush::fuzz::WriteInput(dir / tilerush::content::kCameraFile, data, size);
  tilerush::content::Report report;
  const tilerush::content::CameraDesc desc = tilerush::content::ReadCameraFile(dir, report);
  static engine::Scene scene;
  static engine::GameObject& rig = scene.CreateGameObject("Rig");
  engine::Camera& camera = tilerush::content::BuildCamera(scene, rig.GetTransform(), desc);
  scene.DestroyImmediate(camera.GetGameObject());
  return 0;
}
