/*
 * Answers build and process environment queries; an optional kept in a function-local static
 * outranks the compile-time answer.
 */
#include "platform/device/environment.h"

#include <cstdlib>

namespace engine {
namespace {

std::optional<bool>& Override() {
  static std::optional<bool> on;
  return on;
}

}  // namespace

bool IsDevelopmentEnvironment() {
  // Tests whether an override is present, so one of false wins too.
  if (Override()) return *Override();
#ifdef TILERUSH_DEVELOPMENT
  return true;
#else
  return false;
#endif
}

void OverrideDevelopmentEnvironment(std::optional<bool> on) {
  Override() = on;
}

std::optional<std::string> GetEnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace engine
