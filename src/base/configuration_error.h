#pragma once
// ConfigurationError: the one exception the game raises on purpose, for set-up
// faults a designer or an editor value must fix (a gameplay component without a
// definitions provider, an empty level list ...). Caught and reported at the top.

#include <stdexcept>
#include <string>

namespace tilerush {

class ConfigurationError : public std::runtime_error {
 public:
  explicit ConfigurationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tilerush
