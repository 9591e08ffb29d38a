// The environment every test binary runs in, set before any test starts, whether
// CTest or a developer starts the binary: SDL without a display or a sound card
// (the offscreen video driver on Mesa's software renderer, the dummy audio driver).
// A value already set wins, so a developer can still point a run at a real display.

#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
  ::setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  return true;
}();

}  // namespace
