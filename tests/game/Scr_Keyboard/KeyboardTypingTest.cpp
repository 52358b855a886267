#include <tarnel/game/Scr_Keyboard/KeyboardTyping.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/platform/input/InputService.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using online_test::Saved;
using tarnel::KeyCode;

namespace {

using namespace tarnel::game;

class KeyboardTypingTest : public keyboard_test::HostScene {
 protected:
  KeyboardTypingTest() : HostScene(1.0 / 60.0) {
    Keyboard::keyboardString.clear();
    parts = keyboard_test::BuildKeyboard(engine);
    parts.keyboard->sceneObject()->AddComponent<KeyboardTyping>();
    menu = engine.CreateSceneObject("Menu")->AddComponent<Menu2D>();
    menu->keyboard = parts.keyboard;
    VelGlobals::menu = menu;
    VelGlobals::playerName = u"Player";
  }

  // A key as a device keyboard gives it: the key, and the text its layout types.
  void Tap(KeyCode key, std::u16string_view text = {}) {
    input().InjectKeyDown(key);
    input().InjectText(text);
    host.Step();
    input().InjectKeyUp(key);
    host.Step();
  }
  tarnel::InputService& input() { return engine.Service<tarnel::InputService>(); }

  Saved<std::u16string> m_buffer{Keyboard::keyboardString};
  Saved<std::u16string> m_name{VelGlobals::playerName};
  Saved<int32_t> m_named{VelGlobals::nameChanged};
  Saved<tarnel::Ref<Menu2D>> m_menu{VelGlobals::menu};
  keyboard_test::KeyboardParts parts;
  Menu2D* menu = nullptr;
};

TEST_F(KeyboardTypingTest, TypesOnlyWhileTheKeyboardIsVisible) {
  Tap(KeyCode::A, u"a");
  EXPECT_EQ(Keyboard::keyboardString, u"");

  parts.keyboard->sceneObject()->SetActive(true);
  parts.keyboard->Show();
  host.StepFrames(20);
  ASSERT_TRUE(parts.keyboard->isVisible);
  input().InjectKeyDown(KeyCode::LeftShift);
  host.Step();
  EXPECT_TRUE(parts.keyboard->isShiftPressed);  // shown while the key is held
  Tap(KeyCode::A, u"A");
  input().InjectKeyUp(KeyCode::LeftShift);
  host.Step();
  Tap(KeyCode::N, u"n");
  Tap(KeyCode::A, u"a");
  Tap(KeyCode::Space, u" ");
  Tap(KeyCode::Alpha7, u"7");
  Tap(KeyCode::B);  // a key that typed nothing (a layout's dead key)
  EXPECT_EQ(Keyboard::keyboardString, u"Ana 7");
  EXPECT_EQ(parts.field->text(), u"Ana 7");
  EXPECT_FALSE(parts.keyboard->isShiftPressed);
}

// Whatever the layout types goes in as typed, up to the 15 code units, never half a character.
TEST_F(KeyboardTypingTest, AccentsOtherAlphabetsAndTheLengthLimit) {
  parts.keyboard->sceneObject()->SetActive(true);
  parts.keyboard->Show();
  host.StepFrames(20);
  for (std::u16string_view typed : {u"Ñé Жx\t", u"\U0001F600abcdef", u"g", u"\U0001F600", u"hi"}) {
    input().InjectText(typed);
    host.Step();
  }
  EXPECT_EQ(Keyboard::keyboardString, u"Ñé Жx\U0001F600abcdefgh");
  EXPECT_EQ(parts.field->text(), Keyboard::keyboardString);
}

TEST_F(KeyboardTypingTest, BackspaceRepeatsWhileHeldAndEnterConfirmsTheName) {
  parts.keyboard->sceneObject()->SetActive(true);
  parts.keyboard->Show();
  host.StepFrames(20);
  Keyboard::keyboardString = u"abcdefghij";
  input().InjectKeyDown(KeyCode::Backspace);
  host.StepFrames(36);  // one at once, repeats after 0.5 s and about 0.58 s
  input().InjectKeyUp(KeyCode::Backspace);
  host.StepFrames(30);
  EXPECT_EQ(Keyboard::keyboardString, u"abcdefg");

  // A quick tap, down and up between two frames, deletes one and leaves no repeat running.
  input().InjectKeyDown(KeyCode::Backspace);
  input().InjectKeyUp(KeyCode::Backspace);
  host.StepFrames(60);
  EXPECT_EQ(Keyboard::keyboardString, u"abcdef");
  Tap(KeyCode::X, u"x");
  EXPECT_EQ(Keyboard::keyboardString, u"abcdefx");

  menu->SetMenuState(31);
  Tap(KeyCode::Return);
  EXPECT_EQ(VelGlobals::playerName, u"abcdefx");
  EXPECT_EQ(tarnel::StoredSettings::GetString("PlayerName"), u"abcdefx");
  EXPECT_FALSE(parts.keyboard->isVisible);
}

}  // namespace
