#pragma once
// WindowGame: the game in a window, as `tilerush` starts it with no mode flag.
//
// Builds the whole app scene (AppScene), opens the window host (SDL, OpenGL),
// draws the race through the scene renderer with the game's look (tile flips,
// the characters' figures, sprite shapes), plays sound on the real audio device and runs until
// the window closes; closing sends the quit notification, which saves.
// The player plays through the game's screens; a content folder without screens
// gets the autoplay driver as their stand-in: a tap starts the warmed-up race, a
// finished race moves on to the next level.
//
// With `screenshot` set it renders offscreen instead (a hidden window at a fixed
// frame time, so a run repeats), writes the last of `frames` frames as a PNG and
// exits. `autoplay` lets the bot play the player (also in a visible window).
//
// In the browser the same game runs as the page's frame callback: RunWindowGame
// returns as soon as the first frame is scheduled, and the loop owns the game.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
struct Lighting;
struct RenderStyle;
}  // namespace engine

namespace tilerush {

class CoreDef;
namespace content {
struct RaceEffectsDesc;
}

struct WindowGameOptions {
  std::filesystem::path contentDir;  ///< empty: the default content folder
  int64_t seed = -1;                 ///< the core controller's seed; negative: from the clock
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool autoplay = false;
  bool gles = false;                 ///< draw through OpenGL ES 3.0, as phones and browsers do
  std::filesystem::path screenshot;  ///< empty: play in a window
  int64_t frames = 240;              ///< frames before the screenshot
  /// A played window: quits after this many frames (0: when it is closed) and prints
  /// how long after `started` the first frame was on the screen (the start-up bench).
  int64_t quitAfterFrames = 0;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::optional<bool> fakeAds;           ///< unset: as the content's ads settings say
  std::vector<std::string> shotActions;  ///< "FRAME:tap=UI/PATH" or "FRAME:lose", before the screenshot
  /// A screenshot run about to leave the process: once the PNG is written, the scene, the
  /// interface and the GL context are not torn down (that only frees memory; every save
  /// and preference is already on disk), and the caller exits at once.
  bool leaveAfterScreenshot = false;
};

/// One step taken at a frame of a screenshot run, to reach a screen.
struct ShotAction {
  int64_t frame = 0;
  std::string tap;  ///< a button's path under the UI root; empty: the player loses
};
/// "120:tap=MainMenu/MainMenu/SettingsButton" or "600:lose"; none for another text.
std::optional<ShotAction> ParseShotAction(const std::string& text);

/// Runs the game; returns the process exit code (non-zero when no window could open).
int RunWindowGame(const WindowGameOptions& options);

/// The game's look for the scene renderer: the light (from the camera's file), motions
/// of the tile and door animators (as the effects file gives them), the sprite shapes of
/// the effects, the characters' figures (from `contentDir`'s characters/figures.json;
/// empty: the default content folder; its faults are logged).
engine::RenderStyle GameRenderStyle(const CoreDef& def, const content::RaceEffectsDesc& effects,
                                    const engine::Lighting& light,
                                    const std::filesystem::path& contentDir = {});

}  // namespace tilerush
