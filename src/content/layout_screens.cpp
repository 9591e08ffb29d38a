#include "content/layout_types.h"

namespace tilerush::content {

void RegisterScreenLayoutComponents() {}

}  // namespace tilerush::content
