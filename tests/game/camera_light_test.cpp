// The arena's light as the camera's file gives it: read whole, its fog in the sky's
// colour unless it names one, and a bad value a fault naming it (the defaults stand).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/camera_reader.h"

namespace tilerush {
namespace {

namespace fs = std::filesystem;

// Writes a short camera file into a temporary folder, reads it back with ReadCameraFile and
// compares the resulting light and the faults in the report. Each Read replaces the file, so one
// folder serves several cases in a test. The report belongs to the caller and has to be fresh
// wherever its faults are counted.
class CameraLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder, which
    // TearDown deletes whole.
    dir = fs::path(::testing::TempDir()) / ("tilerush_camera_light_" + std::to_string(::getpid()));
    fs::create_directories(dir / "camera");
  }
  void TearDown() override { fs::remove_all(dir); }

  content::CameraDesc Read(const std::string& text, content::Report& report) const {
    // The unnamed stream is closed at the end of this statement, so the text is on file before the
    // reader opens it. A named stream would still be open, perhaps with its text unwritten.
    std::ofstream(dir / content::kCameraFile) << text;
    return content::ReadCameraFile(dir, report);
  }

  fs::path dir;
};

// Compares exactly and leaves alpha out, so expected values must be worked out as the reader does:
// the 80 in #FF8000 is 128, hence 128 / 255.0f.
bool Same(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(CameraLightTest, TheLightIsReadAndItsFogTakesTheSkyUnlessItNamesAColour) {
  content::Report report;
  const content::CameraDesc desc = Read(R"({"background": "#102030", "light": {"direction": [0, -2, 1],
      "color": "#FF8000", "ambient": [0.5, 0.5, 0.6], "groundAmbient": "#202020", "fogStart": 12,
      "fogEnd": 30, "fogAmount": 0.25}})",
                                        report);
  ASSERT_EQ(report.FaultCount(), 0u);
  const engine::Lighting& light = desc.light;
  EXPECT_EQ(light.direction, engine::Vector3(0, -2, 1));
  EXPECT_TRUE(Same(light.color, engine::Color(1.0f, 128 / 255.0f, 0.0f)));
  EXPECT_TRUE(Same(light.ambient, engine::Color(0.5f, 0.5f, 0.6f)));
  EXPECT_TRUE(Same(light.groundAmbient, engine::Color(32 / 255.0f, 32 / 255.0f, 32 / 255.0f)));
  EXPECT_TRUE(Same(light.fogColor, desc.background)) << "the far arena should fade into the sky";
  EXPECT_EQ(light.fogStart, 12.0f);
  EXPECT_EQ(light.fogEnd, 30.0f);
  EXPECT_EQ(light.fogAmount, 0.25f);

  const content::CameraDesc named =
      Read(R"({"background": "#102030", "light": {"fogColor": "#FFFFFF"}})", report);
  EXPECT_TRUE(Same(named.light.fogColor, engine::Color(1, 1, 1)));
  EXPECT_EQ(named.light.fogAmount, engine::Lighting{}.fogAmount) << "what it leaves out keeps its default";
}

TEST_F(CameraLightTest, ABadLightIsAFaultNamingItAndTheDefaultsStand) {
  // Each case breaks one rule, and the pointer names the member at fault. Fog that ends before it
  // starts is charged to fogEnd, an unknown name such as "fogg" is a fault as well, and a light
  // that is no object is reported at "/light".
  const struct {
    const char* light;
    const char* pointer;
  } cases[] = {
      {R"({"direction": [0, 1, 0]})", "/light/direction"},  // lit from below: dark tops
      {R"({"direction": [0, 0, 0]})", "/light/direction"},
      {R"({"fogStart": 30, "fogEnd": 10})", "/light/fogEnd"},
      {R"({"fogAmount": 1.5})", "/light/fogAmount"},
      {R"({"fogStart": -4})", "/light/fogStart"},
      {R"({"ambient": "blue"})", "/light/ambient"},
      {R"({"fogg": 0.2})", "/light/fogg"},
      {R"([1, 2])", "/light"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.light);
    content::Report report;
    const content::CameraDesc desc =
        Read(std::string(R"({"background": "#102030", "light": )") + c.light + "}", report);
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(report.FaultCount(), 1u);
    EXPECT_EQ(report.Entries().front().file, content::kCameraFile);
    EXPECT_EQ(report.Entries().front().pointer, c.pointer);
    // Counts most for the cases that set these members: neither [0, 1, 0] nor 1.5 may reach the
    // result along with its fault.
    EXPECT_EQ(desc.light.direction, engine::Lighting{}.direction);
    EXPECT_EQ(desc.light.fogAmount, engine::Lighting{}.fogAmount);
  }
}

}  // namespace
}  // namespace tilerush
