#include <tarnel/game/Scr_Keyboard/KeyboardTyping.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>
#include <tarnel/platform/input/InputService.h>

namespace tarnel::game {

TARNEL_COMPONENT(KeyboardTyping, Component);
TARNEL_DESCRIBE(KeyboardTyping,
                "Lets the desktop keyboard type into the on-screen keyboard while it is shown.");

void KeyboardTyping::OnStart() {
  m_keyboard = GetComponent<Keyboard>();
  if (!m_keyboard) Log::Warning("Keyboard", "typing needs a Keyboard on its object");
}

void KeyboardTyping::OnDeactivate() {
  // The shift toggled by a held key must not outlive the key.
  if (m_shiftHeld && m_keyboard) m_keyboard->ShiftPress();
  m_shiftHeld = false;
}

void KeyboardTyping::OnFrame() {
  Keyboard* keyboard = m_keyboard.get();
  if (!keyboard) return;
  const bool shiftHeld = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  if (shiftHeld != m_shiftHeld) {
    m_shiftHeld = shiftHeld;
    keyboard->ShiftPress();
  }
  if (keyboard->isVisible) {
    if (const std::u16string_view typed = Input::TypedText(); !typed.empty())
      keyboard->TypeText(typed);
    if (Input::GetKeyDown(KeyCode::Backspace)) keyboard->HoldBackspace(true);
    if (Input::GetKeyDown(KeyCode::Return)) {
      if (Menu2D* menu = VelGlobals::menu.get())
        menu->KeyboardEnter();
      else
        Log::Warning("Keyboard", "enter without a main menu");
    }
  }
  // After the key-down: a quick tap goes down and up between two frames, and must delete once
  // and stop rather than leave the repeat running.
  if (Input::GetKeyUp(KeyCode::Backspace)) keyboard->HoldBackspace(false);
}

}  // namespace tarnel::game
