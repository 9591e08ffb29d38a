/*
 * Forwards the host's calls to JavaScript functions in the browser build and falls back to stderr,
 * zeros, false or nothing elsewhere. The only state kept here is the flag that limits the
 * first-frame notice to one.
 */
#include "platform/host/web_page.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/log/log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// Defined in src/platform/host/web/tilerush_library.js.
extern "C" {
void tilerush_web_fatal(const char* message);
void tilerush_web_first_frame();
void tilerush_web_safe_area(int* out);
int tilerush_web_software_gl();
void tilerush_web_unlock_sound_on_gesture();
void tilerush_web_pause_sound(int paused);
}
#endif

namespace engine::WebPage {

void Fatal(std::string_view message) {
  // A string_view need not end in a null character, which the C calls below rely on.
  const std::string text(message);
#if defined(__EMSCRIPTEN__)
  emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "tilerush: %s", text.c_str());  // stderr is console.warn
  // The terminal shows the log's errors above this line; the page shows them below it.
  std::string shown = text;
  // The first newline ends the message and each error brings its own in front, so a blank line
  // separates the two parts.
  const std::vector<std::string> errors = Log::RecentErrors();
  if (!errors.empty()) shown += "\n";
  for (const std::string& line : errors) shown += "\n" + line;
  tilerush_web_fatal(shown.c_str());
#else
  std::fprintf(stderr, "tilerush: %s\n", text.c_str());
#endif
}

void FirstFrameDrawn() {
#if defined(__EMSCRIPTEN__)
  static bool told = false;
  if (told) return;
  told = true;
  tilerush_web_first_frame();
#endif
}

SafeAreaInsets SafeArea() {
  SafeAreaInsets insets;
#if defined(__EMSCRIPTEN__)
  // The order is that of SafeAreaInsets: top, right, bottom, left. Entries the page leaves
  // unwritten stay 0.
  int out[4] = {0, 0, 0, 0};
  tilerush_web_safe_area(out);
  insets = {out[0], out[1], out[2], out[3]};
#endif
  return insets;
}

bool SoftwareGl() {
#if defined(__EMSCRIPTEN__)
  return tilerush_web_software_gl() != 0;
#else
  return false;
#endif
}

void UnlockSoundOnGesture() {
#if defined(__EMSCRIPTEN__)
  tilerush_web_unlock_sound_on_gesture();
#endif
}

void PauseSound(bool paused) {
#if defined(__EMSCRIPTEN__)
  tilerush_web_pause_sound(paused ? 1 : 0);
#else
  (void)paused;
#endif
}

}  // namespace engine::WebPage
