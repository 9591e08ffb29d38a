#pragma once
// LayerTable: the named physics layers of the data files ("Ground" -> 8); numbers
// are accepted too.

#include <map>
#include <string>

#include "content/json_document.h"

namespace tilerush::content {

class LayerTable {
 public:
  LayerTable();
  /// Adds or replaces a name; false for a layer outside 0-31.
  bool Set(const std::string& name, int layer);
  /// A layer given by name or number. Throws JsonError for an unknown name or a number outside 0-31.
  int Read(const Json& j) const;
  int Of(const std::string& name) const;  ///< -1 when unknown
  const std::map<std::string, int>& Names() const { return names_; }

 private:
  std::map<std::string, int> names_;
};

}  // namespace tilerush::content
