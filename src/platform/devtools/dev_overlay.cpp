/*
 * Runs Dear ImGui over the game's SDL window and draws the developer panels with it. Init starts
 * the two back ends once, if the overlay is requested; until it succeeds, ProcessEvent and Frame
 * do nothing. ProcessEvent feeds input to ImGui and tells the caller whether the overlay took it,
 * and Frame builds and draws one ImGui frame. HeadlessFrame runs the panels without a window, on
 * the same context, and Shutdown tears everything down.
 */
#include "platform/devtools/dev_overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/devtools/dev_panels.h"
#include "platform/log/log.h"
#include "platform/render/gl/gl_api.h"

namespace engine::devtools {
namespace {

struct State {
#ifdef TILERUSH_DEVELOPMENT
  bool requested = true;
#else
  bool requested = false;
#endif
  bool initialized = false;  ///< backends running on a window
  bool visible = true;
};

State& Overlay() {
  static State state;
  return state;
}

/// The context, made on first use with the settings every frame relies on.
void EnsureContext() {
  if (ImGui::GetCurrentContext()) return;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in whatever folder the game was started from
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
}

bool IsToggleKey(const SDL_Event& event) {
  // Ignoring repeats keeps a held F1 from flickering the overlay.
  return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F1;
}

bool TakenByOverlay(const SDL_Event& event) {
  // ImGui updates these flags in NewFrame, so the answer reflects the latest frame begun, not this
  // event.
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    // Releases always reach the game too: it must see the end of a press it saw begin.
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
      return io.WantCaptureKeyboard;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return io.WantTextInput;
    default:
      return false;
  }
}

}  // namespace

bool DevOverlay::Wanted() {
  return Overlay().requested;
}

void DevOverlay::Request(bool on) {
  Overlay().requested = on;
}

bool DevOverlay::Initialized() {
  return Overlay().initialized;
}

bool DevOverlay::Visible() {
  return Overlay().visible;
}

void DevOverlay::SetVisible(bool visible) {
  Overlay().visible = visible;
}

bool DevOverlay::Init(SDL_Window* window, void* glContext) {
  State& s = Overlay();
  // A repeated call reports true without starting the back ends again.
  if (!s.requested || s.initialized) return s.initialized;
#if !defined(__EMSCRIPTEN__)
  // Debian's ImGui back-end is built for desktop OpenGL.
  if (gl::IsOpenGlEs()) {
    Log::Info("The developer overlay draws on desktop OpenGL only; running without it on OpenGL ES");
    return false;
  }
#endif
  EnsureContext();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    Log::Error("The developer overlay cannot start on this window; running without it");
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init(gl::IsOpenGlEs() ? "#version 300 es" : "#version 330 core")) {
    // Undoes the first back end so that a later Init can start from scratch; the context stays and
    // is reused.
    ImGui_ImplSDL2_Shutdown();
    Log::Error("The developer overlay cannot start on this OpenGL context; running without it");
    return false;
  }
  s.initialized = true;
  DevPanels::StartFolded(true);
  return true;
}

bool DevOverlay::ProcessEvent(const SDL_Event& event) {
  State& s = Overlay();
  if (!s.initialized) return false;
  // Tested before visibility, so F1 can also bring a hidden overlay back.
  if (IsToggleKey(event)) {
    s.visible = !s.visible;
    return true;
  }
  // Hidden or not, ImGui sees the event, which keeps its key and mouse state current.
  ImGui_ImplSDL2_ProcessEvent(&event);
  return s.visible && TakenByOverlay(event);
}

void DevOverlay::Frame() {
  State& s = Overlay();
  if (!s.initialized) return;
  // The back ends go first: they supply the display size, time step and input that ImGui::NewFrame
  // reads. A hidden overlay still completes the frame, only without panels.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (s.visible) DevPanels::DrawAll();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::Shutdown() {
  State& s = Overlay();
  // Back ends must stop while their context exists. The context may also come from HeadlessFrame
  // alone, so it is destroyed separately.
  if (s.initialized) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    s.initialized = false;
  }
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
}

void DevOverlay::HeadlessFrame(float width, float height, float deltaTime) {
  if (Overlay().initialized) return;  // the window's frames own the context then
  EnsureContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(width, height);
  // ImGui requires a positive time step after the first frame, so zero or less becomes 1/60 s.
  io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // With no renderer back end to do it, the font atlas must be built before NewFrame; the pixels
  // themselves go unused.
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the atlas once
  ImGui::NewFrame();
  DevPanels::DrawAll();
  ImGui::Render();
}

}  // namespace engine::devtools
