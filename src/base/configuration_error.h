#pragma once
// ConfigurationError: the one exception the game raises on purpose, for set-up
// faults a designer or an editor value must fix (a gameplay component without a
// definitions provider, an empty level list ...). Caught and reported at the top.
//
//   ConfiguredAt(list, index, what)   list[index], or a ConfigurationError saying
//                                     which list (`what`) lacks that entry
//
// Where it is caught: docs/errors.md.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tilerush {

class ConfigurationError : public std::runtime_error {
 public:
  explicit ConfigurationError(const std::string& message) : std::runtime_error(message) {}
};

template <class List>
decltype(auto) ConfiguredAt(List& list, size_t index, std::string_view what) {
  if (index >= list.size())
    throw ConfigurationError(std::string(what) + " has no entry " + std::to_string(index) + " (it holds " +
                             std::to_string(list.size()) + ")");
  return list[index];
}

}  // namespace tilerush
