#pragma once
// WindowHost: drives a scene in an SDL window with an OpenGL 3.3 core context, or an
// OpenGL ES 3.0 one (Options::gles; the browser's WebGL 2 always is one).
//
//   WindowHost::Open(scene, options, error)   the window and its GL context, or
//                                             nullptr and one line saying what is
//                                             missing (no display, no GL 3.3)
//   FellBackToInvisibleDriver(driver, asked)  whether SDL settled on a driver that
//                                             shows nothing (offscreen, dummy) that
//                                             SDL_VIDEODRIVER did not ask for
//
// A visible window needs a display: when SDL finds none and falls back by itself to a
// driver that shows nothing, Open fails with "no display", rather than run a game
// nobody sees. Hidden windows (screenshots), and a driver named in SDL_VIDEODRIVER
// (tests, scripts), still run there.
//   Frame()                                   one display frame: events, the
//                                             frame's fixed steps and update, the
//                                             3D pass, the UI pass, the swap
//   Run(frames, stop)                         frames until the window closes
//   Quit()                                    the quit notification (saves)
//   CaptureNextFrame(), Captured()            the pixels of a frame, read before
//   SaveScreenshot(file)                      its swap (RGBA, bottom row first)
//
// The portrait design canvas is letterboxed into the drawable (see
// viewport_layout.h); engine::Input, engine::Canvas and every pointer position
// use viewport pixels, origin bottom-left, so what is drawn is what is touched.
//
// Input: the left mouse button is finger 0; touch-screen fingers are touches of
// their own (ids from 1); Esc and the phone's back key are Key::Escape; typed text
// goes to the focused input field. Presses also reach the UI event system
// (Ui()), which hands clicks to buttons and toggles.
//
// Time: the simulation keeps the scene's fixed step; each display frame advances
// by the wall clock (or by `fixedFrameTime`, for screenshots and tests that must
// repeat) and is drawn once, vsynced where the driver allows. Minimised or
// unfocused, nothing runs (no steps, no sound mixed) until the window is back,
// and the clock does not count the pause. In the browser (see web_page.h) the frame
// is the page's animation-frame callback: nothing waits or sleeps, a hidden tab is
// the pause (with its sound suspended; focus alone does not pause a page), the
// canvas follows the page's size at the device's pixel ratio, and the viewport stays
// inside the screen's safe area.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/viewport_layout.h"
#include "platform/host/web_page.h"
#include "platform/math/color.h"
#include "platform/scene/scene.h"

namespace engine {

class SceneRenderer;
class UIEventSystem;

class WindowHost {
 public:
  /// A message box for a player who started the game from a desktop and sees no
  /// terminal (nothing happens where no display can show one).
  static void ShowErrorBox(const std::string& title, const std::string& text);

  struct Options {
    int width = 540;  ///< window size in points
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;  ///< no visible window (screenshots; SDL_VIDEODRIVER=offscreen works too)
    bool vsync = true;
    /// An OpenGL ES 3.0 context instead of OpenGL 3.3 core: the phones' and the
    /// browser's GL, which Mesa also gives the desktop (--gles). Always so in the browser.
    bool gles = false;
    /// Anti-aliasing by 4x multisampling. Auto: on a GPU, and not on a software
    /// rasteriser, where it costs each frame several times over (a race at 1080 x 1920
    /// ran at 40 frames a second with it on Mesa's llvmpipe, 250 without).
    /// Auto remembers a software rasteriser in the preferences (kSoftwareGlKey), so that
    /// later starts make one context instead of two.
    enum class Multisample { Auto, On, Off };
    Multisample multisample = Multisample::Auto;
    /// > 0: every display frame advances the scene by this many seconds instead of
    /// the wall clock, so that a run repeats exactly.
    double fixedFrameTime = 0.0;
    std::string title = "Tilerush";
  };

  /// The preference that remembers that the last window drew on a software rasteriser (1).
  static constexpr const char* kSoftwareGlKey = "SoftwareGl";

  /// Opens the window. On failure returns nullptr and sets `error` to one line.
  static std::unique_ptr<WindowHost> Open(Scene& scene, const Options& options, std::string& error);
  /// Whether SDL's video driver `driver` shows nothing ("offscreen", "dummy") and was
  /// not the one asked for in SDL_VIDEODRIVER (`asked`, empty when unset).
  static bool FellBackToInvisibleDriver(std::string_view driver, std::string_view asked);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  /// One display frame. Returns false once the window was closed.
  bool Frame();
  /// Runs frames until the window closes, `frames` have run (negative: no limit) or
  /// `stop` answers true (checked after each frame). Returns the number run.
  int64_t Run(int64_t frames = -1, const std::function<bool()>& stop = {});
  /// Sends the quit notification to every live component.
  void Quit() { scene_.SendApplicationQuit(); }

  /// Called before each frame's update, after the window's events (tests, bots).
  std::function<void()> beforeFrame;
  /// Called after the 3D pass with the viewport (drawable pixels, GL convention):
  /// the UI pass. Unset: no UI is drawn.
  std::function<void(const Scene&, const ViewportRect&)> uiPass;

  Scene& GetScene() { return scene_; }
  SceneRenderer& Renderer() { return *renderer_; }
  UIEventSystem& Ui() { return *ui_; }
  const ViewportRect& Viewport() const { return viewport_; }
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  bool Paused() const;
  bool Closed() const { return closed_; }
  /// What the last frame drew in its 3D and UI passes.
  int LastDrawCalls() const { return lastDrawCalls_; }
  /// Whether the window's frames are multisampled (see Options::multisample).
  bool Multisampled() const { return multisampled_; }

  /// Resizes the window (points); the viewport follows at the next frame.
  void SetWindowSize(int width, int height);
  /// Window points of a viewport point (origin bottom-left): where a mouse event
  /// must be to reach it. For tests that inject events.
  Vector2 ViewportToWindow(Vector2 viewportPoint) const;

  /// Keeps the drawable's pixels of the next frame drawn (read before its swap).
  void CaptureNextFrame() { capturePending_ = true; }
  /// CaptureNextFrame for the window's last frame (a screenshot): a hidden window does
  /// not swap it, since nobody would see it (the swap resolves a multisampled frame a
  /// second time).
  void CaptureLastFrame() {
    capturePending_ = true;
    swapCaptured_ = !options_.hidden;
  }
  /// The pixels of the last captured frame, RGBA, bottom row first (as GL reads them); empty before one.
  const std::vector<uint8_t>& Captured() const { return captured_; }
  int CapturedWidth() const { return capturedWidth_; }
  int CapturedHeight() const { return capturedHeight_; }
  /// The colour of a captured pixel, (0, 0) the bottom-left corner of the drawable.
  Color CapturedPixel(int x, int y) const;
  /// Writes the last captured frame as a PNG. Returns an empty string or what failed.
  std::string SaveScreenshot(const std::filesystem::path& file) const;

 private:
  struct Sdl;
  WindowHost(Scene& scene, const Options& options);
  bool OpenWindow(std::string& error);
  /// The window and its GL context, with or without multisampling; false and `error` set when either fails.
  bool CreateWindowAndContext(bool multisample, std::string& error);
  void DestroyWindowAndContext();
  void PollEvents();
  void HandleEvent(const void* event);
  void UpdateLayout();
  void Draw();
  void Present();
  /// Waits until at most kMaxFramesInFlight presented frames are still being drawn.
  void LimitFramesInFlight();
  void ForgetFramesInFlight();
  static constexpr size_t kMaxFramesInFlight = 2;
  void Capture();
  Vector2 MouseToViewport(int x, int y) const;
  int FingerId(int64_t sdlFinger);
  void ReleaseFinger(int64_t sdlFinger);
  void TypeText(const char* text);

  Scene& scene_;
  Options options_;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UIEventSystem> ui_;
  ViewportRect viewport_;
  int windowWidth_ = 1, windowHeight_ = 1;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  bool mouseDown_ = false;
  bool minimized_ = false;
  bool hidden_ = false;  ///< a hidden browser tab
  bool focused_ = true;
  bool soundPaused_ = false;
  bool drewFrame_ = false;
  SafeAreaInsets safeArea_;  ///< CSS pixels (points), from the page
  bool closed_ = false;
  bool vsynced_ = false;
  bool multisampled_ = false;
  int lastDrawCalls_ = 0;
  uint64_t lastTicks_ = 0;
  bool capturePending_ = false;
  bool swapCaptured_ = true;
  std::vector<uint8_t> captured_;
  int capturedWidth_ = 0, capturedHeight_ = 0;
  std::vector<int64_t> fingers_;  ///< SDL finger ids; touch id = index + 1 (0 is the mouse)
};

}  // namespace engine
