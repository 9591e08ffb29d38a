// Built only by the IncludeDirection.Compiler test: the same tier reaching down, which
// must compile (so the two failures above fail for the reason they are meant to).
#include "platform/log/log.h"
#include "toolkit/fsm/finite_state_machine.h"
