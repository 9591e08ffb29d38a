#include "ui/ui_hud.h"

namespace tilerush {

void UIHud::Setup(AppController* app) {}

}  // namespace tilerush
