#pragma once
// The signals that ask a run to stop: SIGINT (Ctrl-C), SIGTERM (kill, a shutdown),
// SIGHUP (the terminal went away) and SIGQUIT (Ctrl-\).
//
//   CatchStopSignals()   from now on those signals only note themselves; the hosts'
//                        loops see the note and stop as a closed window does (the
//                        level is left, the save and the report written, the log flushed)
//   StopSignal()         the signal caught, or 0
//   ClearStopSignal()    forgets it (tests)
//
// A second signal of the same kind, once the first was caught, ends the process at
// once as it did before: a stop that hangs can still be forced. Installed before the
// window opens, these handlers also keep SDL from turning SIGINT and SIGTERM into a
// quit event of its own: one path for all four.

namespace engine {

void CatchStopSignals();
int StopSignal();
void ClearStopSignal();
/// The game itself asks to close (the player chose to leave): the hosts' loops stop
/// at the end of the frame as for a closed window.
void RequestStop();
bool StopRequested();
/// "SIGTERM" and the like, for messages.
const char* StopSignalName(int signal);

}  // namespace engine
