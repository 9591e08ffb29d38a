/*
 * Invokes onClick behind the interactable check; true is returned even without listeners.
 */
#include "platform/ui/button.h"

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
