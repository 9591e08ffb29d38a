#include "platform/host/stop_signals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t caught = 0;
bool requested = false;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void NoteStopSignal(int signal) {
  caught = signal;
}

}  // namespace

void CatchStopSignals() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // The first one is noted; the handler then goes back to the default, so a second
  // one ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
#endif
}

int StopSignal() {
  return static_cast<int>(caught);
}

void ClearStopSignal() {
  caught = 0;
  requested = false;
}

void RequestStop() {
  requested = true;
}

bool StopRequested() {
  return requested;
}

const char* StopSignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    default:
      return "a signal";
  }
}

}  // namespace engine
