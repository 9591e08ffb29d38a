/*
 * Runs a callback until it returns false, in a plain loop or as the browser's main-loop callback.
 */
#include "platform/host/frame_loop.h"

#include <exception>
#include <memory>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include "platform/host/web_page.h"
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {

void BrowserFrame(void* arg) {
  auto* frame = static_cast<std::function<bool()>*>(arg);
  // Stays false when the frame throws, so an exception also cancels the loop and frees the
  // callback.
  bool more = false;
  try {
    more = (*frame)();
  } catch (const std::exception& e) {
    WebPage::Fatal(e.what());
  }
  if (!more) {
    emscripten_cancel_main_loop();
    delete frame;
  }
}

}  // namespace

// The callback is moved to the heap because it outlives this call; BrowserFrame deletes it.
void RunFrameLoop(std::function<bool()> frame) {
  // 0 frames a second: the browser's animation frames pace the loop.
  emscripten_set_main_loop_arg(BrowserFrame, new std::function<bool()>(std::move(frame)), 0, false);
}
#else
void RunFrameLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}
#endif

}  // namespace engine
