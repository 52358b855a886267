#include "engine/ui/Button.h"

namespace tarnel {

void Button::OnPointerClick() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace tarnel
