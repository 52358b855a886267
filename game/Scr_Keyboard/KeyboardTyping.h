#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Keyboard;

// Lets the desktop's keyboard type into the on-screen keyboard on the same object while that
// one is visible: letters and digits go through PrintSymbol (so their case follows the
// keyboard's shift state), Space types a blank, Backspace deletes and repeats while held as
// the on-screen key does, a Shift key toggles the shift state while it is held, and Enter
// confirms through the main menu's KeyboardEnter.
class KeyboardTyping : public tarnel::Component {
 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  tarnel::Ref<Keyboard> m_keyboard;
  bool m_shiftHeld = false;
};
