/*
 * Checks the rows the inspector builds from component field descriptions, the order and lifetime
 * of developer panels, and the overlay on a real SDL window with a GL context. The first two tests
 * run frames through HeadlessFrame and need no window, while the last skips itself when SDL cannot
 * give a context. The panel list is shared by the whole program, so a panel left behind by one
 * test would change the counts seen in another.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devtools/dev_overlay.h"
#include "platform/devtools/dev_panels.h"
#include "platform/devtools/inspector.h"
#include "platform/scene/scene.h"

namespace engine::devtools {
namespace {

class Lamp final : public Component {
  ENGINE_COMPONENT(Lamp)

 public:
  float brightness = 0.5f;
  Ref<GameObject> wire;
  int addedLater = 7;  // one line in the description and the inspector shows it
  bool on_ = false;
  static constexpr auto Fields() {
    return FieldsOf<Lamp>(Designer<&Lamp::brightness>("brightness"), Reference<&Lamp::wire>("wire"),
                          Designer<&Lamp::addedLater>("addedLater"), RunTime<&Lamp::on_>("on"));
  }
};
// It has no Fields(), so the inspector gives it a single row with an empty field name.
class Plain final : public Component {
  ENGINE_COMPONENT(Plain)
};

TEST(Inspector, ShowsEachDescribedFieldWithItsKindAndValue) {
  Scene scene;
  GameObject& object = scene.CreateGameObject("Lamp");
  Lamp& lamp = object.AddComponent<Lamp>();
  lamp.wire = &scene.CreateGameObject("Socket");
  lamp.on_ = true;
  object.AddComponent<Plain>();
  // Each row is flattened to "component.field kind = value". An empty field also drops the kind,
  // which leaves the two spaces in "Plain.  = copied whole".
  std::vector<std::string> shown;
  for (const InspectorRow& row : InspectObject(object))
    shown.push_back(row.component + "." + row.field + " " +
                    (row.field.empty() ? "" : std::string(FieldKindName(row.kind))) + " = " + row.value);
  // The whole vector is compared, so an extra, missing or reordered row fails too. The Transform
  // rows come first because CreateGameObject has already given the object one.
  const std::vector<std::string> expected = {
      "Transform.localPosition designer = (0, 0, 0)",
      "Transform.localRotation designer = (0, 0, 0)",
      "Transform.localScale designer = (1, 1, 1)",
      "Transform.parent run-time = none",
      "Transform.children run-time = ...",
      "Transform.world run-time = ...",
      "Transform.worldValid run-time = false",
      "Transform.axesValid run-time = false",
      "Lamp.brightness designer = 0.5",
      "Lamp.wire reference = Socket",
      "Lamp.addedLater designer = 7",
      "Lamp.on run-time = true",
      "Plain.  = copied whole",
  };
  EXPECT_EQ(shown, expected);
  // Drawn headless, the panel walks the same rows without an overlay to draw into.
  Inspector inspector(scene);
  DevOverlay::HeadlessFrame(800, 600, 1.0f / 60.0f);
}

TEST(DevPanels, DrawInOrderAndGoWithTheirOwner) {
  std::vector<std::string> drawn;
  {
    ScopedDevPanel a("A", [&] { drawn.push_back("A"); });
    // Declared before C so that C's callback can capture it by reference, but filled only after C
    // is registered. The order is therefore A, C, B, and C removes B just before B's turn.
    DevPanelHandle b{};
    ScopedDevPanel c("C", [&] {
      drawn.push_back("C");
      DevPanels::Remove(b);  // removing during the draw is safe
    });
    b = DevPanels::Add("B", [&] { drawn.push_back("B"); });
    EXPECT_EQ(DevPanels::Count(), 3u);
    DevOverlay::HeadlessFrame(800, 600, 1.0f / 60.0f);
    EXPECT_EQ(drawn, (std::vector<std::string>{"A", "C"})) << "B was removed before its turn";
    EXPECT_EQ(DevPanels::Count(), 2u);
  }
  // The draw already removed B, and the scoped owners of A and C removed theirs at the end of the
  // block.
  EXPECT_EQ(DevPanels::Count(), 0u);
}

// The back-ends on a real GL context (the offscreen driver gives one without a display).
TEST(DevOverlay, RunsOnAWindowsGLContext) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("overlay", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    // GTEST_SKIP returns from the test, so the window and SDL are released before it.
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    GTEST_SKIP() << "no GL context here: " << SDL_GetError();
  }
  int drawn = 0;
  ScopedDevPanel panel("Count", [&] { ++drawn; });
  DevOverlay::Request(true);
  ASSERT_TRUE(DevOverlay::Init(window, context));
  DevPanels::StartFolded(false);  // a folded panel is not drawn
  DevOverlay::Frame();
  EXPECT_EQ(drawn, 1);

  // The event is handed straight to the overlay, without passing through SDL's queue.
  SDL_Event f1{};
  f1.type = SDL_KEYDOWN;
  f1.key.keysym.sym = SDLK_F1;
  EXPECT_TRUE(DevOverlay::ProcessEvent(f1)) << "F1 belongs to the overlay";
  DevOverlay::Frame();
  EXPECT_EQ(drawn, 1) << "hidden";
  DevOverlay::SetVisible(true);

  // The overlay was started with this window and context, so it shuts down while both still exist.
  DevOverlay::Shutdown();
  EXPECT_FALSE(DevOverlay::Initialized());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
}  // namespace engine::devtools
