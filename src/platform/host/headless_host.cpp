/*
 * Steps a scene by a fixed frame time, optionally sleeping between frames to match the clock.
 */
#include "platform/host/headless_host.h"

#include <chrono>
#include <thread>

#include "platform/host/stop_signals.h"

namespace engine {

void HeadlessHost::Step() {
  if (beforeFrame) beforeFrame();
  scene_.RunFrame(options_.frameTime);
}

int64_t HeadlessHost::Run(int64_t frames, const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int64_t ran = 0;
  while (ran < frames && StopSignal() == 0 && !StopRequested()) {
    Step();
    ++ran;
    if (stop && stop()) break;
    if (options_.pacedToRealTime) {
      // Measured from the start, so delays do not add up: at 0.02 s a frame, frame 50 is due at 1
      // s.
      const auto due = start + std::chrono::duration<double>(options_.frameTime * static_cast<double>(ran));
      std::this_thread::sleep_until(due);
    }
  }
  return ran;
}

}  // namespace engine
