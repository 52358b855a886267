/*
 * Passes a pointer click on to onClick while the button is interactable, and registers the
 * component for reflection.
 */
#include "engine/ui/Button.h"
#include "engine/reflect/Reflect.h"

namespace tarnel {

void Button::OnPointerClick() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Button, Selectable);
TARNEL_FIELDS(Button, onClick);
}  // namespace tarnel
