/*
 * Performs the back action of one screen and finds which open screen should get it; the closing
 * flag set by a successful back takes that screen out of the next search.
 */
#include <tarnel/game/Common/ScreenBack.h>

#include <vector>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Button.h>

namespace tarnel::game {

TARNEL_COMPONENT(ScreenBack, Component);
TARNEL_DESCRIBE(ScreenBack,
                "What the back key does on the screen it sits on: its back button, or `onBack`.");
TARNEL_FIELDS(ScreenBack, button, onBack, closes);
TARNEL_OPERATIONS(ScreenBack, Back, MarkClosing, MarkOpen);

bool ScreenBack::isOpen() const {
  return isLive() && !m_closing;
}

bool ScreenBack::Back() {
  if (button) {
    if (!button->isLive() || !button->IsInteractable()) return false;
    button->onClick.Invoke();
  } else {
    onBack.Invoke();
  }
  // Set only after the click or event has run, so a refused button leaves the screen open for Top.
  if (closes) m_closing = true;
  return true;
}

ScreenBack* ScreenBack::Top(const SceneObject& root) {
  ScreenBack* top = nullptr;
  for (ScreenBack* screen : root.ComponentsInTree<ScreenBack>())
    if (screen->isOpen()) top = screen;
  return top;
}

}  // namespace tarnel::game
