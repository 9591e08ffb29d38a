#pragma once
// The build's environment, as components ask for it.
//
//   IsDevelopmentEnvironment()   true in development builds (TILERUSH_DEVELOPMENT): the
//                                developer keys work and the debug panel needs no password
//   OverrideDevelopmentEnvironment(on)   for tests of either side; nullopt restores the build's
//   GetEnvironmentVariable(name)         the process environment's value, or nullopt
//
// Main thread only.

#include <optional>
#include <string>

namespace engine {

bool IsDevelopmentEnvironment();
void OverrideDevelopmentEnvironment(std::optional<bool> on);
std::optional<std::string> GetEnvironmentVariable(const char* name);

}  // namespace engine
