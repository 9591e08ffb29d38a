#pragma once
// RunFrameLoop: calls `frame` once per display frame until it answers false.
//
// The desktop loops here and returns when the frame says stop. In the browser the
// page owns the loop: the frame becomes the requestAnimationFrame callback
// (emscripten_set_main_loop, paced by the display, never blocking) and
// RunFrameLoop returns at once, so whatever `frame` uses must be owned by it. An
// exception escaping a frame there is shown as a fatal error (WebPage::Fatal) and
// stops the loop, as it would end the desktop's program.

#include <functional>

namespace engine {

void RunFrameLoop(std::function<bool()> frame);

}  // namespace engine
