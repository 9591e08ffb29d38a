// The race camera leans from the player towards the door it heads for, by the share
// the camera file gives, at most maxDoorPull ahead and a fifth of that sideways; a
// file that asks for no lean gets none.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "character_fixture.h"
#include "content/camera_reader.h"
#include "content/game_data.h"
#include "core/cam_controller.h"

namespace tilerush::testing {
namespace {

class CameraLeanTest : public RaceFixture {
 protected:
  /// The camera file of the content folder `dir`.
  static content::CameraDesc Read(const std::filesystem::path& dir) {
    content::Report report;
    const content::CameraDesc desc = content::ReadCameraFile(dir, report);
    EXPECT_TRUE(report.Ok());
    return desc;
  }
};

TEST_F(CameraLeanTest, TheAimLeansTowardsTheNextDoorByTheDataOrNotAtAll) {
  const content::CameraDesc game = Read(content::DefaultDataDir());
  ASSERT_GT(game.doorPull, 0.0f) << "the game's camera leans";
  const std::filesystem::path none = std::filesystem::temp_directory_path() / "tilerush_camera_lean_none";
  std::filesystem::create_directories(none / "camera");
  std::ofstream(none / content::kCameraFile) << R"({"doorPull": 0, "maxDoorPull": 2.4})";
  const content::CameraDesc still = Read(none);
  std::filesystem::remove_all(none);

  Zone& zone = AddZone(1, 10);
  Character& chara = AddAi(1, zone, {2, 0, 3});
  Door& door = scene.CreateGameObject("Door", &level->GetTransform()).AddComponent<Door>();
  chara.targetDoor = &door;
  CamController& rig = scene.CreateGameObject("CamRig").AddComponent<CamController>();
  struct Case {
    const content::CameraDesc* desc;
    engine::Vector3 door;  ///< relative to the character
  };
  const Case cases[] = {
      {&game, {0, 0, 4}},   // near, ahead: the share of the way
      {&game, {0, 0, 40}},  // far ahead: maxDoorPull at most
      {&game, {30, 5, 6}},  // aside and above: a fifth sideways, never up
      {&still, {0, 0, 4}},  // no lean asked for
      {&still, {30, 5, 6}},
  };
  for (const Case& c : cases) {
    door.GetTransform().SetPosition(chara.GetTransform().Position() + c.door);
    rig.doorPull = c.desc->doorPull;
    rig.maxDoorPull = c.desc->maxDoorPull;
    rig.Setup(&chara.GetTransform());
    const float pull = c.desc->doorPull, most = c.desc->maxDoorPull;
    const engine::Vector3 lean{std::clamp(c.door.x * pull, -0.2f * most, 0.2f * most), 0.0f,
                               std::clamp(c.door.z * pull, -most, most)};
    const engine::Vector3 aim = rig.GetTransform().Position() - chara.GetTransform().Position();
    EXPECT_NEAR(aim.x, lean.x, 1e-4f) << c.door.x << " " << c.door.z << " pull " << pull;
    EXPECT_NEAR(aim.y, 0.0f, 1e-4f);
    EXPECT_NEAR(aim.z, lean.z, 1e-4f) << c.door.x << " " << c.door.z << " pull " << pull;
  }
}

}  // namespace
}  // namespace tilerush::testing
