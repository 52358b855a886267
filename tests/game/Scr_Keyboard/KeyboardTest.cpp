/*
 * Drives the on-screen keyboard in a headless engine and checks its text buffer, shift labels,
 * colours, slide and backspace repeat. The fixture builds the keys and a menu; the tests then call
 * the keyboard's methods directly or click a key at its place on the screen. Typed text lands in
 * the static Keyboard::keyboardString, which outlives a single test, so the constructor clears it.
 * The panel starts inactive: tests of the slide call Open and then step frames, as the keyboard
 * counts as visible only once the slide has finished. The frame length is fixed per fixture, so
 * times become frame counts.
 */
#include <tarnel/game/Scr_Keyboard/Keyboard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Common/VelGlobals.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using keyboard_test::BuildKeyboard;
using keyboard_test::KeyboardParts;
using online_test::Saved;

namespace {

using namespace tarnel::game;

constexpr tarnel::Color kNormalGrey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
constexpr tarnel::Color kPressedGrey{45 / 255.0f, 45 / 255.0f, 45 / 255.0f, 1};

class KeyboardTest : public keyboard_test::HostScene {
 protected:
  // The members, the two Saved ones among them, are constructed before this body runs, so they
  // meet the globals before these are changed here. A step of 1/64 s is exact in binary: 16 frames
  // add up to 0.25 s without rounding.
  explicit KeyboardTest(double step = 1.0 / 64.0) : HostScene(step) {
    Keyboard::keyboardString.clear();
    parts = BuildKeyboard(engine);
    keyboard = parts.keyboard;
    menuObject = engine.CreateSceneObject("Menu");
    menu = menuObject->AddComponent<Menu2D>();
    menu->keyboard = keyboard;
    VelGlobals::menu = menu;
  }

  tarnel::RectTransform* Panel() const {
    return dynamic_cast<tarnel::RectTransform*>(keyboard->transform());
  }
  // Child 0 is a Text only on keys built with a label: the space key has no child, and the shift
  // key has its Picture there.
  std::u16string LabelOf(const std::string& key) const {
    return parts.keys->FindChild(key)->GetChild(0)->GetComponent<tarnel::Text>()->text;
  }
  void Open() {
    keyboard->sceneObject()->SetActive(true);
    keyboard->Show();
  }

  Saved<std::u16string> m_buffer{Keyboard::keyboardString};
  Saved<tarnel::Ref<Menu2D>> m_menu{VelGlobals::menu};
  KeyboardParts parts;
  Keyboard* keyboard = nullptr;
  tarnel::SceneObject* menuObject = nullptr;
  Menu2D* menu = nullptr;
};

TEST_F(KeyboardTest, SixteenSymbolsLeaveTheFirstFifteenInTheBufferAndTheField) {
  // Runs from a to p; the p finds 15 characters in the buffer and is dropped.
  for (char16_t c = u'a'; c < u'a' + 16; ++c) keyboard->PrintSymbol(std::u16string(1, c));
  EXPECT_EQ(Keyboard::keyboardString, u"abcdefghijklmno");
  EXPECT_EQ(parts.field->text(), u"abcdefghijklmno");
  // A symbol of several characters is appended whole and cut the same way.
  Keyboard::keyboardString = u"abcdefghijklm";
  // 13 + 3 = 16 characters, one over the limit of 15, so only the z is lost.
  keyboard->PrintSymbol(u"xyz");
  EXPECT_EQ(Keyboard::keyboardString, u"abcdefghijklmxy");
}

TEST_F(KeyboardTest, TheCaseFollowsTheShiftStateNotTheLabel) {
  struct Case {
    bool shift;
    std::u16string symbol;
    std::u16string before;
    std::u16string after;
  };
  // Shift alone decides the case: A with shift off types a. The word backspace is a command in
  // each spelling used here; it removes one character and leaves an empty buffer empty.
  const Case cases[] = {
      {true, u"a", u"", u"A"},
      {false, u"A", u"", u"a"},
      {true, u"\u00ED", u"Mar", u"Mar\u00CD"},
      {false, u"\u00D1", u"", u"\u00F1"},
      {false, u"BACKSPACE", u"ab", u"a"},
      {true, u"BackSpace", u"ab", u"a"},
      {true, u"backspace", u"", u""},
      {false, u" ", u"Ana", u"Ana "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tarnel::ToUtf8(c.symbol));
    keyboard->isShiftPressed = c.shift;
    Keyboard::keyboardString = c.before;
    keyboard->PrintSymbol(c.symbol);
    EXPECT_EQ(Keyboard::keyboardString, c.after);
  }
}

TEST_F(KeyboardTest, ShiftRefreshesTheLabelsAndTheShiftPicture) {
  Open();
  host.Step();  // the keyboard starts: labels in lower case
  // The shift key is built with an empty label, so it gets no Text and the Picture is its first
  // child.
  tarnel::Image* picture = parts.shift->GetChild(0)->GetComponent<tarnel::Image>();
  EXPECT_EQ(LabelOf("q"), u"q");
  EXPECT_EQ(picture->color, kNormalGrey);

  keyboard->ShiftPress();
  EXPECT_TRUE(keyboard->isShiftPressed);
  EXPECT_EQ(LabelOf("q"), u"Q");
  EXPECT_EQ(LabelOf("\u00F1"), u"\u00D1");
  EXPECT_EQ(LabelOf("1"), u"1");
  EXPECT_EQ(picture->color, kPressedGrey);

  // Labels already match the shift state: nothing is touched.
  parts.keys->FindChild("w")->GetChild(0)->GetComponent<tarnel::Text>()->text = u"w";
  // The hand-written w differs from the W that shift calls for. It survives because the call finds
  // nothing to refresh; rewriting the labels would bring back the W.
  keyboard->UpdateButtonSymbols();
  EXPECT_EQ(LabelOf("w"), u"w");

  keyboard->ShiftPress();
  EXPECT_EQ(LabelOf("q"), u"q");
  EXPECT_EQ(picture->color, kNormalGrey);
}

TEST_F(KeyboardTest, GetStringAndSetKeybordStringSetTheBuffer) {
  EXPECT_EQ(Keyboard::GetString(u"Zo\u00EB"), u"Zo\u00EB");
  EXPECT_EQ(Keyboard::keyboardString, u"Zo\u00EB");
  tarnel::Text* label = parts.field->textComponent.get();
  label->text = u"Bj\u00F6rk";
  keyboard->SetKeybordString(label);
  EXPECT_EQ(Keyboard::keyboardString, u"Bj\u00F6rk");
}

TEST_F(KeyboardTest, ColourOperationsUseTheTwoGreys) {
  auto* text = parts.field->textComponent.get();
  auto* image = parts.field->sceneObject()->GetComponent<tarnel::Image>();
  keyboard->CharColorPressed(text);
  keyboard->ImageColorPressed(image);
  EXPECT_EQ(text->color, kPressedGrey);
  EXPECT_EQ(image->color, kPressedGrey);
  keyboard->CharColorNormal(text);
  keyboard->ImageColorNormal(image);
  EXPECT_EQ(text->color, kNormalGrey);
  EXPECT_EQ(image->color, kNormalGrey);
}

TEST_F(KeyboardTest, SlidesUpWithTheBlockerOnAndDownLeavingItOn) {
  // The panel hangs from the bottom edge of the canvas and travels from -210 to 210, so halfway is
  // 0.
  const float h = keyboard_test::kPanelHeight / 2;
  Open();
  EXPECT_TRUE(keyboard->sceneObject()->ownActive());
  EXPECT_TRUE(parts.blocker->ownActive());
  EXPECT_FLOAT_EQ(Panel()->anchoredPosition().y, -h);
  host.StepFrames(8);  // 0.125 s: halfway
  EXPECT_NEAR(Panel()->anchoredPosition().y, 0, 0.01);
  EXPECT_FALSE(keyboard->isVisible);
  host.StepFrames(8);  // 0.25 s: at the top, finished
  EXPECT_FLOAT_EQ(Panel()->anchoredPosition().y, h);
  EXPECT_TRUE(parts.blocker->ownActive());
  // Reaching the top and finishing are separate steps: only the frame after the last move sets
  // isVisible and switches the blocker off.
  host.Step();
  EXPECT_TRUE(keyboard->isVisible);
  EXPECT_FALSE(parts.blocker->ownActive());

  keyboard->Hide();
  EXPECT_FALSE(keyboard->isVisible);
  EXPECT_TRUE(parts.blocker->ownActive());
  host.StepFrames(16);
  EXPECT_FLOAT_EQ(Panel()->anchoredPosition().y, -h);
  EXPECT_TRUE(keyboard->sceneObject()->ownActive());
  host.Step();
  EXPECT_FALSE(keyboard->sceneObject()->ownActive());
  EXPECT_TRUE(parts.blocker->ownActive());
}

TEST_F(KeyboardTest, TheBlockerKeepsKeysFromBeingHitDuringTheSlide) {
  Open();
  auto& ui = engine.Service<tarnel::UiService>();
  // One frame short of the top, so the blocker still lies over the key and takes the click.
  host.StepFrames(15);
  const tarnel::Vector2 at = keyboard_test::ScreenCentre(engine, parts.keys->FindChild("a"));
  ui.PointerClick(at.x, at.y);
  EXPECT_EQ(Keyboard::keyboardString, u"");
  // 15 + 3 = 18 frames, past the 17th, in which the blocker goes off. The key has moved with the
  // panel, so its centre is measured again.
  host.StepFrames(3);
  const tarnel::Vector2 rest = keyboard_test::ScreenCentre(engine, parts.keys->FindChild("a"));
  ui.PointerClick(rest.x, rest.y);
  EXPECT_EQ(Keyboard::keyboardString, u"a");
}

// 60 frames a second, as the repeat's timing is stated for.
class KeyboardRepeatTest : public KeyboardTest {
 protected:
  KeyboardRepeatTest() : KeyboardTest(1.0 / 60.0) {}

  // Frame numbers (counted from the press) in which the buffer lost a character, holding the
  // key for `frames` frames.
  std::vector<int> HoldFor(int frames) {
    // Frame 0 is the press itself, checked before any step. A deletion shows only as a shorter
    // buffer, so the caller must supply enough characters to last the hold.
    std::vector<int> deletions;
    size_t length = Keyboard::keyboardString.size();
    keyboard->BackspacePressUI(true);
    if (Keyboard::keyboardString.size() < length) deletions.push_back(0);
    length = Keyboard::keyboardString.size();
    for (int frame = 1; frame <= frames; ++frame) {
      host.Step();
      if (Keyboard::keyboardString.size() < length) deletions.push_back(frame);
      length = Keyboard::keyboardString.size();
    }
    keyboard->BackspacePressUI(false);
    return deletions;
  }
};

TEST_F(KeyboardRepeatTest, HoldingBackspaceForSevenTenthsDeletesFourAtTheStatedFrames) {
  Open();
  host.StepFrames(20);
  Keyboard::keyboardString = u"abcdefghij";
  // Repeats come in the first frames after 0.5 s, about 0.58 s and about 0.65 s.
  EXPECT_EQ(HoldFor(42), (std::vector<int>{0, 31, 35, 39}));
  // Four of the ten letters are gone. At the same spacing of four frames the next repeat would
  // fall in frame 43, after the release.
  EXPECT_EQ(Keyboard::keyboardString, u"abcdef");
  host.StepFrames(60);
  EXPECT_EQ(Keyboard::keyboardString, u"abcdef");
}

TEST_F(KeyboardRepeatTest, WithTheGamePausedTheRepeatNeverFiresWhileTheSlidesComplete) {
  // The key goes down right after Open, so one hold of 120 frames covers both the slide, which
  // still completes, and the repeat, which does not start.
  tarnel::Time::SetTimeScale(0);
  Keyboard::keyboardString = u"abcdef";
  Open();
  EXPECT_EQ(HoldFor(120), (std::vector<int>{0}));
  EXPECT_TRUE(keyboard->isVisible);
  // The time scale is not among the fixture's Saved values and is put back by hand. The checks
  // above are EXPECTs, which do not leave the test early, so this line is reached even when one
  // fails.
  tarnel::Time::SetTimeScale(1);
}

TEST_F(KeyboardRepeatTest, ReleasingDuringTheHideSlideStopsTheRepeatAndTheSlideEnds) {
  Open();
  host.StepFrames(20);
  Keyboard::keyboardString = u"abcdefghij";
  keyboard->BackspacePressUI(true);
  // Held for 25 + 3 = 28 frames, short of the first repeat in frame 31, so only the j removed by
  // the press is missing.
  host.StepFrames(25);
  keyboard->Hide();
  host.StepFrames(3);
  keyboard->BackspacePressUI(false);
  const std::u16string left = Keyboard::keyboardString;
  EXPECT_EQ(left, u"abcdefghi");
  // Long enough for both checks: a repeat left running would fire within a few frames, and the
  // slide down takes 0.25 s, or 15 frames.
  host.StepFrames(30);
  EXPECT_EQ(Keyboard::keyboardString, left);
  EXPECT_FLOAT_EQ(Panel()->anchoredPosition().y, -keyboard_test::kPanelHeight / 2);
  EXPECT_FALSE(keyboard->sceneObject()->ownActive());
}

}  // namespace
