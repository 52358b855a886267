/*
 * Turns a pointer click into the button's event, dropping it when the control is not interactable
 * at that moment.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Button.h>

namespace tarnel {

void Button::OnPointerClick() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Button, Control);
TARNEL_DESCRIBE(Button, "A push button: a click raises `onClick` while it is interactable.");
TARNEL_FIELDS(Button, onClick);
}  // namespace tarnel
