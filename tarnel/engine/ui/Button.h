#pragma once

#include <tarnel/engine/ui/Control.h>
#include <tarnel/engine/ui/UiEvent.h>

namespace tarnel {

// A push button: a click (press and release on it, see UiService) raises `onClick` while the
// button is interactable. Listeners can be replaced wholesale with RemoveAllListeners.
class Button : public Control {
 public:
  UiEvent<> onClick;

  void OnPointerClick() override;
};

}  // namespace tarnel
