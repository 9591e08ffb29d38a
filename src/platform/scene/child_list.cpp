/*
 * Searches only live children, so free front slots never shift the result.
 */
#include "platform/scene/child_list.h"

#include <algorithm>

namespace engine {

size_t ChildList::find(const Transform* child) const {
  return static_cast<size_t>(std::find(begin(), end(), child) - begin());
}

}  // namespace engine
