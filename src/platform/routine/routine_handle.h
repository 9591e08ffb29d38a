#pragma once
// RoutineHandle: names one started routine (Component::StartRoutine), so that it can
// be stopped. Zero is no routine. Kept apart from routine.h, which only the files
// that write or run routines need: every component's header sees this one.

#include <cstdint>

namespace engine {

struct RoutineHandle {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
