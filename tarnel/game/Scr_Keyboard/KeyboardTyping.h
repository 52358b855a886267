#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel::game {

class Keyboard;

// Lets the desktop's keyboard type into the on-screen keyboard on the same object while that
// one is visible: the text its layout typed goes in as it is (capitals, accents, other
// alphabets), Backspace deletes and repeats while held as the on-screen key does, a Shift key
// shows the on-screen shift while it is held, and Enter confirms through the main menu's
// KeyboardEnter.
class KeyboardTyping : public Component {
 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  Ref<Keyboard> m_keyboard;
  bool m_shiftHeld = false;
};

}  // namespace tarnel::game
