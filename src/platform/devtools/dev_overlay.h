#pragma once
// DevOverlay: Dear ImGui over the game's frame, for developers: the panels of
// dev_panels.h in windows of their own. It exists in development builds and, in
// other builds, when the program is started with --dev; never on the game's own
// screens, which are the retained UI.
//
// The window host calls, on its main thread:
//   Init(window, glContext)   once the GL context is current; false (logged) when
//                             ImGui cannot start on it, and the game runs without it
//   ProcessEvent(event)       every SDL event first; true when the overlay takes it
//                             (pointer over a panel, typing in a panel), so the game
//                             must not see it. F1 shows or hides the overlay.
//   Frame()                   after the game's drawing, before the swap
//   Shutdown()                before the context goes
//
// HeadlessFrame builds and lays out a frame of the panels without a window (tests,
// checks): nothing reaches a screen.

union SDL_Event;
struct SDL_Window;

namespace engine::devtools {

namespace DevOverlay {

/// Whether this run has the overlay: a development build, or Request(true) (--dev).
bool Wanted();
void Request(bool on);

bool Init(SDL_Window* window, void* glContext);
bool ProcessEvent(const SDL_Event& event);
void Frame();
void Shutdown();
bool Initialized();

/// Shown panels (F1 toggles; shown at start).
bool Visible();
void SetVisible(bool visible);

/// One frame of the panels laid out on a `width` x `height` display, drawn nowhere.
void HeadlessFrame(float width, float height, float deltaTime);

}  // namespace DevOverlay

}  // namespace engine::devtools
