#include "platform/host/window_host.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <stb/stb_image_write.h>
#else
#include <png.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/devtools/dev_overlay.h"
#include "platform/host/stop_signals.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/scene_renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_event_system.h"

namespace engine {

struct WindowHost::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoInited = false;
  /// One fence per presented frame the driver may still be drawing, oldest first.
  std::deque<GLsync> framesInFlight;
};

namespace {

// FingerId hands out ids from 1, so the mouse can never share an id with a touch.
constexpr int64_t kMouseFinger = 0;

// Letters and digits become their lower-case character codes, so 'c' is 'a' + 2. Keys not listed
// give Key::Unknown, which HandleEvent keeps away from Input.
Key KeyOf(SDL_Keycode code, SDL_Scancode scan) {
  if (scan == SDL_SCANCODE_AC_BACK || code == SDLK_ESCAPE) return Key::Escape;
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>('a' + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>('0' + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::Unknown;
  }
}

/// The focused input fields of the scene (typing is rare: a search is fine).
template <class F>
void ForFocusedFields(Scene& scene, F&& f) {
  std::vector<InputField*> fields;
  scene.FindObjectsOfType(fields);
  for (InputField* field : fields)
    if (field->IsFocused()) f(*field);
}

/// Whether the current context draws on the CPU (Mesa's llvmpipe or softpipe, and the like).
bool SoftwareRasteriser() {
  // Needs a current context: glGetString returns null without one, which counts here as not
  // software.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr) return false;
  const std::string renderer(name);
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

}  // namespace

WindowHost::WindowHost(Scene& scene, const Options& options)
    : scene_(scene),
      options_(options),
      sdl_(std::make_unique<Sdl>()),
      renderer_(std::make_unique<SceneRenderer>()),
      ui_(std::make_unique<UIEventSystem>(scene)) {
  // Room for ten fingers up front; FingerId can still grow the list past that.
  fingers_.reserve(10);
}

std::unique_ptr<WindowHost> WindowHost::Open(Scene& scene, const Options& options, std::string& error) {
  // The constructor is private, so make_unique cannot reach it. When OpenWindow fails, the host's
  // destructor releases whatever had been opened by then.
  std::unique_ptr<WindowHost> host(new WindowHost(scene, options));
  if (!host->OpenWindow(error)) return nullptr;
  return host;
}

bool WindowHost::FellBackToInvisibleDriver(std::string_view driver, std::string_view asked) {
  const auto same = [](std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
  };
  return (driver == "offscreen" || driver == "dummy") && !same(driver, asked);
}

bool WindowHost::OpenWindow(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display available (") + SDL_GetError() +
            "); run with --headless to play without a window";
    return false;
  }
  sdl_->videoInited = true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !options_.hidden && driver != nullptr &&
      FellBackToInvisibleDriver(driver, asked != nullptr ? asked : "")) {
    error = std::string("no display available (SDL's video driver is \"") + driver +
            "\", which shows nothing: set DISPLAY or WAYLAND_DISPLAY); run with --headless to play without a "
            "window, or --screenshot FILE to draw offscreen";
    return false;
  }
  using Multisample = Options::Multisample;
  bool multisample = options_.multisample != Multisample::Off;
  // A page's canvas keeps the attributes of its first context: the browser is asked first.
  if (WebPage::InBrowser() && multisample && options_.multisample == Multisample::Auto &&
      WebPage::SoftwareGl()) {
    Log::Info("Drawing without multisampling on the browser's software renderer");
    multisample = false;
  }
  // A desktop's GL is only known once a context exists: a machine that drew on a
  // software rasteriser last time (the preferences remember it) starts without
  // multisampling at once instead of making a second window and context.
  const bool probe = !WebPage::InBrowser() && multisample && options_.multisample == Multisample::Auto;
  const bool knownSoftware = probe && PlayerPrefs::GetInt(kSoftwareGlKey, 0) == 1;
  if (!CreateWindowAndContext(multisample && !knownSoftware, error)) return false;
  if (probe) {
    const bool software = SoftwareRasteriser();
    if (software != knownSoftware) PlayerPrefs::SetInt(kSoftwareGlKey, software ? 1 : 0);
    if (software)
      Log::Info(std::string("Drawing without multisampling on the software renderer ") +
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // A GPU where there was none (a driver installed since) gets its multisampling back.
    if (software ? multisampled_ : knownSoftware) {
      DestroyWindowAndContext();
      if (!CreateWindowAndContext(!software, error)) return false;
    }
  }
  if (WebPage::InBrowser()) {
    vsynced_ = true;  // the page's animation frames pace every frame
  } else {
    vsynced_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options_.vsync) SDL_GL_SetSwapInterval(0);
  }
  std::string rendererError;
  if (!renderer_->Init(rendererError)) {
    error = "the renderer cannot start: " + rendererError;
    return false;
  }
  // The developer overlay stays out of hidden windows, whose frames are screenshots.
  if (!options_.hidden && devtools::DevOverlay::Wanted())
    devtools::DevOverlay::Init(sdl_->window, sdl_->context);
  SDL_StartTextInput();
  safeArea_ = WebPage::SafeArea();
  UpdateLayout();
  lastTicks_ = SDL_GetPerformanceCounter();
  return true;
}

bool WindowHost::CreateWindowAndContext(bool multisample, std::string& error) {
  const bool es = options_.gles || WebPage::InBrowser();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
  const int w = std::max(options_.width, 1);
  const int h = std::max(options_.height, 1);
  multisampled_ = multisample;
  sdl_->window =
      SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (sdl_->window == nullptr && multisample) {
    // Some drivers refuse multisampling: try once more without it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    multisampled_ = false;
    sdl_->window =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  }
  if (sdl_->window == nullptr) {
    error =
        std::string("cannot open a window (") + SDL_GetError() + "); run with --headless to play without one";
    return false;
  }
  const char* wanted = WebPage::InBrowser() ? "WebGL 2" : es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  const char* instead = WebPage::InBrowser() ? "" : "; run with --headless to play without a window";
  sdl_->context = SDL_GL_CreateContext(sdl_->window);
  if (sdl_->context == nullptr) {
    error = std::string("no ") + wanted + " context (" + SDL_GetError() + ")" + instead;
    return false;
  }
  if (!gl::ContextUsable() || gl::IsOpenGlEs() != es) {
    error = std::string(wanted) + " is needed, the driver offers " + gl::ContextName() + instead;
    return false;
  }
  return true;
}

void WindowHost::DestroyWindowAndContext() {
  if (sdl_->context != nullptr) ForgetFramesInFlight();
  if (sdl_->context != nullptr) SDL_GL_DeleteContext(sdl_->context);
  if (sdl_->window != nullptr) SDL_DestroyWindow(sdl_->window);
  sdl_->context = nullptr;
  sdl_->window = nullptr;
}

void WindowHost::ShowErrorBox(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

// Teardown runs opposite to OpenWindow: the overlay and renderer first, then context and window,
// and the video subsystem last.
WindowHost::~WindowHost() {
  devtools::DevOverlay::Shutdown();
  renderer_.reset();  // its GL objects go while the context lives
  DestroyWindowAndContext();
  if (sdl_->videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowHost::Paused() const {
  // A page that lost the focus (a click beside its frame) is still in view and plays on.
  return minimized_ || hidden_ || (!focused_ && !WebPage::InBrowser());
}

void WindowHost::UpdateLayout() {
  SDL_GetWindowSize(sdl_->window, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(sdl_->window, &drawableWidth_, &drawableHeight_);
  // The safe area comes in points; the viewport is in drawable pixels.
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(windowWidth_, 1));
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(windowHeight_, 1));
  auto px = [](int points, float scale) {
    return static_cast<int>(std::lround(static_cast<float>(points) * scale));
  };
  const ViewportRect viewport = ViewportLayout::FitInSafeArea(
      drawableWidth_, drawableHeight_, px(safeArea_.top, sy), px(safeArea_.right, sx),
      px(safeArea_.bottom, sy), px(safeArea_.left, sx));
  if (viewport == viewport_ && viewport_.width > 1) return;
  viewport_ = viewport;
  if (Input* input = scene_.GetSystem<Input>()) input->SetScreenSize(viewport_.width, viewport_.height);
  Canvas::SetScreenSize({static_cast<float>(viewport_.width), static_cast<float>(viewport_.height)});
}

Vector2 WindowHost::MouseToViewport(int x, int y) const {
  return ViewportLayout::ToViewport({static_cast<float>(x), static_cast<float>(y)}, windowWidth_,
                                    windowHeight_, drawableWidth_, drawableHeight_, viewport_);
}

// Undoes ViewportLayout::ToViewport: adds the viewport offset, flips y, then scales pixels to
// points. With a 540 x 960 window, a 1080 x 1920 drawable and no bars, (540, 1920) becomes (270,
// 0), the middle of the top edge.
Vector2 WindowHost::ViewportToWindow(Vector2 p) const {
  const float sx =
      static_cast<float>(std::max(windowWidth_, 1)) / static_cast<float>(std::max(drawableWidth_, 1));
  const float sy =
      static_cast<float>(std::max(windowHeight_, 1)) / static_cast<float>(std::max(drawableHeight_, 1));
  const float px = p.x + static_cast<float>(viewport_.x);
  const float py = static_cast<float>(drawableHeight_) - (p.y + static_cast<float>(viewport_.y));
  return {px * sx, py * sy};
}

void WindowHost::SetWindowSize(int width, int height) {
  SDL_SetWindowSize(sdl_->window, std::max(width, 1), std::max(height, 1));
}

// Looks for the finger's slot first, then a free one (-1), then appends. With fingers A and B down
// the ids are 1 and 2; after A lifts, a new finger C takes id 1 while B keeps 2.
int WindowHost::FingerId(int64_t sdlFinger) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == sdlFinger) return static_cast<int>(i) + 1;
  // Reuse a free slot so ids stay small.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == -1) {
      fingers_[i] = sdlFinger;
      return static_cast<int>(i) + 1;
    }
  fingers_.push_back(sdlFinger);
  return static_cast<int>(fingers_.size());
}

// Frees the slot without erasing it, because erasing would shift the ids of the fingers still
// down.
void WindowHost::ReleaseFinger(int64_t sdlFinger) {
  for (int64_t& f : fingers_)
    if (f == sdlFinger) f = -1;
}

void WindowHost::TypeText(const char* text) {
  ForFocusedFields(scene_, [text](InputField& field) { field.TypeText(text); });
}

void WindowHost::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  if (devtools::DevOverlay::ProcessEvent(e)) return;  // a press or typing on a developer panel
  Input* input = scene_.GetSystem<Input>();
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_SHOWN:
          minimized_ = false;
          hidden_ = false;
          // A hidden page gets no frames at all, so its pause ends here: the clock does
          // not count it.
          lastTicks_ = SDL_GetPerformanceCounter();
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          // A browser tab sent to the background (a desktop window hidden on purpose,
          // as for screenshots, still runs).
          if (WebPage::InBrowser()) hidden_ = true;
          break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          safeArea_ = WebPage::SafeArea();  // a turned phone moves its notch
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) scene_.SendApplicationFocus(true);
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (focused_) scene_.SendApplicationFocus(false);
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        default:
          break;
      }
      UpdateLayout();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || mouseDown_) break;
      mouseDown_ = true;
      if (input) input->TouchDown(kMouseFinger, MouseToViewport(e.button.x, e.button.y));
      ui_->PointerDown(kMouseFinger, MouseToViewport(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (input) input->TouchMove(kMouseFinger, MouseToViewport(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mouseDown_ = false;
      if (input) input->TouchUp(kMouseFinger, MouseToViewport(e.button.x, e.button.y));
      ui_->PointerUp(kMouseFinger, MouseToViewport(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int x = static_cast<int>(e.tfinger.x * static_cast<float>(windowWidth_));
      const int y = static_cast<int>(e.tfinger.y * static_cast<float>(windowHeight_));
      const Vector2 at = MouseToViewport(x, y);
      const int id = FingerId(static_cast<int64_t>(e.tfinger.fingerId));
      if (e.type == SDL_FINGERDOWN) {
        if (input) input->TouchDown(id, at);
        ui_->PointerDown(id, at);
      } else if (e.type == SDL_FINGERMOTION) {
        if (input) input->TouchMove(id, at);
      } else {
        if (input) input->TouchUp(id, at);
        ui_->PointerUp(id, at);
        ReleaseFinger(static_cast<int64_t>(e.tfinger.fingerId));
      }
      break;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat != 0) {
        if (e.key.keysym.sym == SDLK_BACKSPACE)
          ForFocusedFields(scene_, [](InputField& f) { f.Backspace(); });
        break;
      }
      const Key key = KeyOf(e.key.keysym.sym, e.key.keysym.scancode);
      if (key == Key::Backspace) ForFocusedFields(scene_, [](InputField& f) { f.Backspace(); });
      if (key == Key::Enter) ForFocusedFields(scene_, [](InputField& f) { f.Submit(); });
      if (input && key != Key::Unknown) input->KeyDown(key);
      break;
    }
    case SDL_KEYUP: {
      const Key key = KeyOf(e.key.keysym.sym, e.key.keysym.scancode);
      if (input && key != Key::Unknown) input->KeyUp(key);
      break;
    }
    case SDL_TEXTINPUT:
      TypeText(e.text.text);
      break;
    default:
      break;
  }
}

void WindowHost::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) HandleEvent(&e);
  // A stop signal (Ctrl-C, a logout, kill) closes the game as its window would.
  if (StopSignal() != 0 || StopRequested()) closed_ = true;
}

bool WindowHost::Frame() {
  PollEvents();
  if (closed_) return false;
  if (Paused() != soundPaused_) {
    soundPaused_ = Paused();
    WebPage::PauseSound(soundPaused_);  // the desktop mixes nothing while paused anyway
  }
  if (Paused()) {
    // Nothing runs while away; wait for the window to come back without spinning (the
    // browser calls no animation frame for a hidden tab, and must never be blocked).
    if (!WebPage::InBrowser()) SDL_WaitEventTimeout(nullptr, 100);
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
  }
  UpdateLayout();
  if (beforeFrame) beforeFrame();
  const uint64_t now = SDL_GetPerformanceCounter();
  double delta = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastTicks_ = now;
  if (options_.fixedFrameTime > 0.0) delta = options_.fixedFrameTime;
  scene_.RunFrame(delta);
  Draw();
  if (swapCaptured_) Present();
  swapCaptured_ = true;
  if (!drewFrame_) {
    drewFrame_ = true;
    WebPage::FirstFrameDrawn();
  }
  return !closed_;
}

void WindowHost::Draw() {
  renderer_->Render(scene_, viewport_.x, viewport_.y, viewport_.width, viewport_.height, drawableWidth_,
                    drawableHeight_);
  lastDrawCalls_ = renderer_->Stats().drawCalls;
  if (uiPass) uiPass(scene_, viewport_);
  // Reads the pixels after the UI pass, so the UI is in the picture, and before Present, since the
  // back buffer's contents are undefined after a swap.
  if (capturePending_) Capture();
  devtools::DevOverlay::Frame();  // after the capture: screenshots show the game alone
}

void WindowHost::Present() {
  SDL_GL_SwapWindow(sdl_->window);
  LimitFramesInFlight();
  // Without vsync (a driver that refuses it, an offscreen window) pace to the
  // target frame rate so a visible window does not burn a core; fixed-time runs
  // (screenshots, tests) go as fast as they can.
  const int fps = scene_.Time().TargetFrameRate();
  if (vsynced_ || options_.fixedFrameTime > 0.0 || options_.hidden || fps <= 0 || WebPage::InBrowser())
    return;
  const double budget = 1.0 / static_cast<double>(fps);
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastTicks_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
}

// A swap on a real window waits for the display, so the game never gets far ahead of
// the driver. An offscreen window (SDL_VIDEODRIVER=offscreen: a pbuffer) swaps without
// waiting: Mesa's llvmpipe then queues frame after frame for its rasteriser threads and
// keeps each queued frame's binned scene, up to its limit of scenes in flight: 2.4 GB
// for the race at 540 x 960 (0.47 MB more a frame) where a window under X stays at
// 140 MB. A fence per frame, waited for two frames later, bounds what is queued as a
// swap chain would, and leaves the driver a frame to draw while the next is built.
void WindowHost::LimitFramesInFlight() {
#ifndef __EMSCRIPTEN__
  std::deque<GLsync>& fences = sdl_->framesInFlight;
  fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  while (fences.size() > kMaxFramesInFlight) {
    // A second at most: a driver that never signals must not stop the game.
    glClientWaitSync(fences.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(fences.front());
    fences.pop_front();
  }
#endif
}

void WindowHost::ForgetFramesInFlight() {
  for (GLsync fence : sdl_->framesInFlight) glDeleteSync(fence);
  sdl_->framesInFlight.clear();
}

// The call to Frame that finds the window closed is not counted in the result.
int64_t WindowHost::Run(int64_t frames, const std::function<bool()>& stop) {
  int64_t ran = 0;
  while (frames < 0 || ran < frames) {
    if (!Frame()) break;
    ++ran;
    if (stop && stop()) break;
  }
  return ran;
}

void WindowHost::Capture() {
  capturePending_ = false;
  const int w = drawableWidth_, h = drawableHeight_;
  // Kept in GL's order (bottom row first): the PNG writer walks the rows upwards.
  captured_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, captured_.data());
  // The picture is opaque whatever alpha the passes left.
  for (size_t i = 3; i < captured_.size(); i += 4) captured_[i] = 255;
  capturedWidth_ = w;
  capturedHeight_ = h;
}

Color WindowHost::CapturedPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= capturedWidth_ || y >= capturedHeight_) return Color(0, 0, 0, 0);
  const uint8_t* p =
      captured_.data() +
      (static_cast<size_t>(y) * static_cast<size_t>(capturedWidth_) + static_cast<size_t>(x)) * 4u;
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

std::string WindowHost::SaveScreenshot(const std::filesystem::path& file) const {
  if (captured_.empty()) return "no frame was captured for " + file.generic_string();
  const int stride = capturedWidth_ * 4;
#ifdef __EMSCRIPTEN__
  stbi_flip_vertically_on_write(1);
  stbi_write_png_compression_level = 2;
  if (stbi_write_png(file.string().c_str(), capturedWidth_, capturedHeight_, 4, captured_.data(), stride) ==
      0)
    return "cannot write the screenshot " + file.generic_string();
#else
  // libpng's fast setting (no row filter, a light deflate): about 4 ms for a 540 x 960
  // frame where stb's own deflate took 22 ms; the file is about the same size. A negative
  // stride hands libpng the rows from the top of the picture down.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(capturedWidth_);
  image.height = static_cast<png_uint_32>(capturedHeight_);
  image.format = PNG_FORMAT_RGBA;
  image.flags = PNG_IMAGE_FLAG_FAST;
  if (png_image_write_to_file(&image, file.string().c_str(), 0, captured_.data(), -stride, nullptr) == 0) {
    const std::string why = image.message;
    png_image_free(&image);
    return "cannot write the screenshot " + file.generic_string() + " (" + why + ")";
  }
#endif
  return {};
}

}  // namespace engine
