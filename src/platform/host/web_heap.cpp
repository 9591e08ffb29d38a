// The browser build's heap figure: the bytes malloc holds now, which the page reads as
// Module._tilerush_web_heap_in_use() (bench/web_figures.mjs). The wasm memory itself only
// ever grows, so its size alone would hide a leak inside it.
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#include <malloc.h>

extern "C" EMSCRIPTEN_KEEPALIVE unsigned tilerush_web_heap_in_use() {
  return static_cast<unsigned>(mallinfo().uordblks);
}
#endif
