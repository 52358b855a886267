// The key layouts of the game's keyboard prefab, used through the pointer as a player does:
// the layout of the game's language comes first, each layout types its alphabet, the switch key
// walks through all of them, and every key fits the panel on a phone and on a desktop window.

#include <tarnel/game/Scr_Keyboard/KeyboardLayouts.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/services/Resources.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Scr_Keyboard/KeyLayouts.h>
#include <tarnel/game/Scr_Keyboard/KeyPlacement.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using online_test::Saved;

namespace {

using namespace tarnel::game;
using E = GTXTStorageLoc::ELanguage;

// Drives the keyboard prefab by pointer and reads back what was typed. A scene test calls Open
// first, which sets the language, builds the canvas and fills in panel, keyboard and layouts; Tap
// then presses keys by object name. The result is read from the static Keyboard::keyboardString,
// the input field and the key labels. Language, buffer and menu are static state shared with the
// rest of the program, so the fixture wraps them in Saved members. KeyPlacementTest at the end
// checks the placement arithmetic alone and needs no scene.
class KeyboardLayoutsTest : public keyboard_test::HostScene {
 protected:
  // The buffer is static, so text typed by an earlier test would otherwise come before this one's.
  KeyboardLayoutsTest() { Keyboard::keyboardString.clear(); }

  // The prefab on a canvas, shown, in `language`.
  void Open(E language, int width = 720, int height = 1280) {
    // The language has to be set before the panel is activated, since the layout shown first
    // follows from it.
    GTXTStorageLoc::languageType = language;
    engine.SetScreenSize(width, height);
    // Resolves "prefabs/keyboard" below from the source tree, so the real prefab is tested and not
    // a copy.
    const auto reader = tarnel::SceneFiles::FolderReader(std::filesystem::path(TARNEL_SOURCE_DIR) /
                                                         "assets" / "scenes");
    std::vector<tarnel::SceneFault> faults;
    auto document = tarnel::SceneDocument::Read("layouts-test", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}],
         "children": [{"prefab": "prefabs/keyboard"}]}]})",
                                                reader, faults);
    // An ASSERT leaves only the function it stands in. The callers therefore check
    // HasFatalFailure() after Open, or they would go on with null pointers.
    ASSERT_TRUE(document) << faults.front().ToString();
    engine.Build([&](tarnel::Scene& scene) { document->Populate(scene); });
    panel = engine.Find("Canvas")->FindChild("Keyboard");
    keyboard = panel->GetComponent<Keyboard>();
    layouts = panel->GetComponent<KeyboardLayouts>();
    ASSERT_TRUE(keyboard && layouts);
    // The menu is reachable through VelGlobals before the panel is activated, so code that looks
    // it up from then on finds this keyboard.
    Menu2D* menu = engine.CreateSceneObject("Menu")->AddComponent<Menu2D>();
    menu->keyboard = keyboard;
    VelGlobals::menu = menu;
    panel->SetActive(true);
    keyboard->Show();
    // Lets host time pass after Show, so that the keyboard counts as visible before the first tap.
    host.RunFor(0.3);
    ASSERT_TRUE(keyboard->isVisible);
  }

  // Taps the keys of the layout shown, by name, one after the other.
  void Tap(const std::vector<std::string>& keys) {
    auto& ui = engine.Service<tarnel::UiService>();
    for (const std::string& name : keys) {
      // Looked up afresh for each tap, because keyboard->keyboard is the container of the layout
      // shown and the switch key replaces it. In {"ㄱ", "layout", "a"} the "a" is found in Latin,
      // although the walk began in Hangul.
      tarnel::SceneObject* key = keyboard->keyboard->FindChild(name);
      ASSERT_TRUE(key) << layouts->shownLayout() << " has no key " << name;
      const tarnel::Vector2 at = keyboard_test::ScreenCentre(engine, key);
      ui.PointerDown(at.x, at.y);
      // Press and release fall in separate host steps, as a real tap does.
      host.Step();
      ui.PointerUp(at.x, at.y);
      host.Step();
    }
  }

  // The key must exist in the layout shown and have a child "Text"; nothing is checked on the way.
  // The switch key keeps its title in "Label" instead.
  std::u16string LabelOf(const std::string& key) const {
    return keyboard->keyboard->FindChild(key)
        ->FindChild("Text")
        ->GetComponent<tarnel::Text>()
        ->text;
  }

  // Members are initialised before the constructor's body runs, so this one sees the buffer before
  // it is cleared.
  Saved<std::u16string> m_buffer{Keyboard::keyboardString};
  Saved<tarnel::Ref<Menu2D>> m_menu{VelGlobals::menu};
  Saved<E> m_language{GTXTStorageLoc::languageType};
  // These three stay null until Open has run.
  tarnel::SceneObject* panel = nullptr;
  Keyboard* keyboard = nullptr;
  KeyboardLayouts* layouts = nullptr;
};

struct LayoutTyping {
  const char* name;
  E language;
  const char* layout;
  // Names of key objects, which do not change with shift: a capital Z is "shift" followed by "z".
  std::vector<std::string> taps;
  std::u16string typed;
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's bytes.
void PrintTo(const LayoutTyping& typing, std::ostream* out) {
  *out << typing.name;
}

class LayoutTypingTest : public KeyboardLayoutsTest,
                         public ::testing::WithParamInterface<LayoutTyping> {};

TEST_P(LayoutTypingTest, TheLanguagesLayoutTypesItsAlphabet) {
  const LayoutTyping& typing = GetParam();
  Open(typing.language);
  if (HasFatalFailure()) return;
  EXPECT_EQ(layouts->shownLayout(), typing.layout);
  // The reported name and the container that receives the taps must agree.
  EXPECT_EQ(keyboard->keyboard->name(), typing.layout);
  Tap(typing.taps);
  // Compared as UTF-8, so that a failure prints readable text.
  EXPECT_EQ(tarnel::ToUtf8(Keyboard::keyboardString), tarnel::ToUtf8(typing.typed));
  EXPECT_EQ(tarnel::ToUtf8(keyboard->inputField->text()), tarnel::ToUtf8(typing.typed));
}

// Shift stays on until it is tapped again: shift, z, shift, o, ë gives "Zoë". In
// KoreanShiftAndBackspace the shifted ㄱ is ㄲ, ㅗ makes 꼬, ㅊ makes 꽃, backspace returns to 꼬, and ㄴ
// ends at 꼰. JapaneseKatakana turns shift off before つ, so the mark key gives the small hiragana
// っ.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, LayoutTypingTest,
    ::testing::Values(
        LayoutTyping{"EnglishShift", E::en, "Latin", {"shift", "z", "shift", "o", "ë"}, u"Zoë"},
        LayoutTyping{"GermanLetters",
                     E::de,
                     "Latin",
                     {"shift", "j", "shift", "ü", "r", "g", "e", "n", "space", "ß"},
                     u"Jürgen ß"},
        LayoutTyping{"FrenchCapitalAccent",
                     E::fr,
                     "Latin",
                     {"shift", "é", "shift", "l", "o", "ï", "s", "e"},
                     u"Éloïse"},
        LayoutTyping{"RussianShift",
                     E::ru,
                     "Cyrillic",
                     {"shift", "ё", "shift", "ж", "и", "к", "7"},
                     u"Ёжик7"},
        LayoutTyping{
            "RussianBackspace", E::ru, "Cyrillic", {"и", "в", "а", "н", "ъ", "backspace"}, u"иван"},
        LayoutTyping{"Arabic", E::ar, "Arabic", {"م", "ح", "م", "د", "space", "آ"}, u"محمد آ"},
        LayoutTyping{
            "KoreanComposes", E::ko, "Hangul", {"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"}, u"한글"},
        LayoutTyping{"KoreanShiftAndBackspace",
                     E::ko,
                     "Hangul",
                     {"shift", "ㄱ", "shift", "ㅗ", "ㅊ", "backspace", "ㄴ"},
                     u"꼰"},
        LayoutTyping{"JapaneseMarks", E::jp, "Kana", {"さ", "く", "ら", "は", "mark"}, u"さくらば"},
        LayoutTyping{"JapaneseKatakana",
                     E::jp,
                     "Kana",
                     {"shift", "ゆ", "ー", "り", "shift", "つ", "mark"},
                     u"ユーリっ"},
        LayoutTyping{"ChineseTypesLatin", E::zh, "Latin", {"w", "a", "n", "g"}, u"wang"},
        LayoutTyping{"TraditionalChineseTypesLatin", E::zh_tw, "Latin", {"l", "i"}, u"li"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardLayoutsTest, TheSwitchKeyWalksThroughEveryLayoutAndLetsShiftGo) {
  Open(E::ko);
  if (HasFatalFailure()) return;
  std::vector<std::string> seen{layouts->shownLayout()};
  // Shift is left on when the switch key is first tapped, so the loop shows that changing the
  // layout releases it.
  Tap({"shift"});
  EXPECT_EQ(LabelOf("ㄱ"), u"ㄲ");
  // With five layouts the fifth tap comes back to the first, which is why Hangul both opens and
  // closes the list.
  for (int i = 0; i < 5; ++i) {
    Tap({"layout"});
    seen.push_back(layouts->shownLayout());
    EXPECT_FALSE(keyboard->isShiftPressed) << seen.back();
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Hangul", "Latin", "Cyrillic", "Arabic", "Kana", "Hangul"}));
  // Back on Hangul the labels are the plain jamo again, and every layout's switch key names
  // the next one.
  EXPECT_EQ(LabelOf("ㄱ"), u"ㄱ");
  Tap({"ㄱ", "layout", "a"});
  EXPECT_EQ(Keyboard::keyboardString, u"ㄱa");
  // Reads a layout's container by name, whether or not it is the one shown.
  auto title = [&](const char* layout) {
    return engine.Find("Canvas")
        ->FindChild("Keys")
        ->FindChild(layout)
        ->FindChild("layout")
        ->FindChild("Label")
        ->GetComponent<tarnel::Text>()
        ->text;
  };
  EXPECT_EQ(title("Hangul"), u"ABC");
  EXPECT_EQ(title("Latin"), u"АБВ");
  // Kana is last in this order, so its key names the first layout again.
  EXPECT_EQ(title("Kana"), u"한글");
}

// A language picked on the language screen: the keyboard shown next opens in its layout, and
// the layouts of the language before are gone from the key container.
TEST_F(KeyboardLayoutsTest, TheKeyboardShownAfterAChangeOfLanguageOpensInItsLayout) {
  Open(E::en);
  if (HasFatalFailure()) return;
  EXPECT_EQ(layouts->shownLayout(), "Latin");
  keyboard->Hide();
  panel->SetActive(false);
  // Changed while the panel is inactive; activating it again is what picks up the new language.
  GTXTStorageLoc::languageType = E::ru;
  panel->SetActive(true);
  keyboard->Show();
  host.RunFor(0.3);
  EXPECT_EQ(layouts->shownLayout(), "Cyrillic");
  // Ends on Latin, which the last check of this test relies on.
  Tap({"ж", "layout", "q"});
  EXPECT_EQ(Keyboard::keyboardString, u"жq");
  tarnel::SceneObject* keys = engine.Find("Canvas")->FindChild("Keys");
  std::vector<std::string> containers;
  for (int i = 0; i < keys->childCount(); ++i) containers.push_back(keys->GetChild(i)->name());
  // The whole list is compared, so a container left over from English would make it too long. The
  // language's own layout comes first and the others follow in their usual order.
  EXPECT_EQ(containers,
            (std::vector<std::string>{"Cyrillic", "Latin", "Arabic", "Hangul", "Kana"}));
  // Shown again in the same language, it keeps the layout the player switched to.
  keyboard->Hide();
  panel->SetActive(false);
  panel->SetActive(true);
  // The language is still Russian, so a reset to the language's layout would show Cyrillic here.
  EXPECT_EQ(layouts->shownLayout(), "Latin");
}

TEST_F(KeyboardLayoutsTest, InChineseTheSpaceBarSaysToUseTheComputerKeyboard) {
  tarnel::Resources resources(tarnel::Resources::RootsFor(TARNEL_SOURCE_DIR "/assets"));
  const std::optional<std::filesystem::path> table = resources.Find("loc/loc_zh");
  ASSERT_TRUE(table) << "build the tarnel_assets target";
  GTXTStorageLoc storage;
  // The hint's text comes from this table, so it is loaded before Open builds the keys.
  g::txt::TXTFactory::Load(*table, storage, g::txt::TXTFactory::TXTloc());
  Open(E::zh);
  if (HasFatalFailure()) return;
  tarnel::SceneObject* hint = keyboard->keyboard->FindChild("space")->FindChild("Hint");
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->GetComponent<tarnel::Text>()->text, u"中文请用电脑键盘输入");
  // Tapping the hint types a blank, as the space bar does.
  Tap({"space"});
  EXPECT_EQ(Keyboard::keyboardString, u" ");
  // The other layouts have their own alphabet and no hint.
  tarnel::SceneObject* cyrillic = engine.Find("Canvas")->FindChild("Keys")->FindChild("Cyrillic");
  // The language is still Chinese here, so the hint depends on the layout as well.
  EXPECT_FALSE(cyrillic->FindChild("space")->FindChild("Hint"));
}

struct Screen {
  int width;
  int height;
};

class KeyFitTest : public KeyboardLayoutsTest, public ::testing::WithParamInterface<Screen> {};

// Every key of every layout lies inside the panel, apart from its neighbours, with its label
// narrower and lower than the key; and the panel lies on the screen.
TEST_P(KeyFitTest, EveryKeyAndLabelFitsThePanel) {
  Open(E::en, GetParam().width, GetParam().height);
  if (HasFatalFailure()) return;
  // Takes UI objects only: the transform must be a RectTransform, or the cast gives null.
  auto worldRect = [](tarnel::SceneObject* object) {
    return dynamic_cast<tarnel::RectTransform*>(object->transform())->worldRect();
  };
  const tarnel::Rect area = worldRect(panel);
  EXPECT_GE(area.x, 0);
  EXPECT_LE(area.x + area.width, static_cast<float>(GetParam().width) + 0.5f);
  // Screen units per panel unit. A panel 1080 wide gives 1.5, so the narrowest key allowed below
  // is 60.
  const float scale = area.width / 720;
  tarnel::SceneObject* keys = panel->FindChild("Keys");
  // All layouts have containers at once, though one is shown; the count makes sure the loop leaves
  // none out.
  ASSERT_EQ(keys->childCount(), static_cast<int>(KeyLayouts::All().size()));
  for (int l = 0; l < keys->childCount(); ++l) {
    tarnel::SceneObject* layout = keys->GetChild(l);
    layout->SetActive(true);  // so that the labels measure at the canvas's scale
    for (int k = 0; k < layout->childCount(); ++k) {
      tarnel::SceneObject* key = layout->GetChild(k);
      SCOPED_TRACE(layout->name() + "/" + key->name());
      const tarnel::Rect r = worldRect(key);
      EXPECT_GE(r.x, area.x);
      EXPECT_GE(r.y, area.y);
      EXPECT_LE(r.x + r.width, area.x + area.width + 0.01f);
      EXPECT_LE(r.y + r.height, area.y + area.height + 0.01f);
      EXPECT_GE(r.width, 40 * scale);  // a fingertip's width on a 720-unit phone screen
      // Comparing with earlier keys only covers each pair once.
      for (int o = 0; o < k; ++o) {
        const tarnel::Rect q = worldRect(layout->GetChild(o));
        // Two keys are apart when one lies wholly beside, above or below the other. Touching edges
        // pass: a key from 0 to 50 and one starting at 50 do not overlap.
        const bool apart = r.x >= q.x + q.width || q.x >= r.x + r.width || r.y >= q.y + q.height ||
                           q.y >= r.y + r.height;
        EXPECT_TRUE(apart) << "overlaps " << layout->GetChild(o)->name();
      }
      for (int c = 0; c < key->childCount(); ++c) {
        auto* label = key->GetChild(c)->GetComponent<tarnel::Text>();
        // Children without a Text component are not labels and have no size to check.
        if (!label) continue;
        const auto* rect = dynamic_cast<tarnel::RectTransform*>(key->transform());
        EXPECT_LE(label->preferredWidth(), rect->rect().width) << tarnel::ToUtf8(label->text);
        EXPECT_LE(label->preferredHeight(), rect->rect().height) << tarnel::ToUtf8(label->text);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, KeyFitTest,
                         ::testing::Values(Screen{720, 1280}, Screen{1080, 1920},
                                           Screen{1000, 900}),
                         [](const auto& info) {
                           // The name becomes part of the test's name, where GoogleTest allows
                           // only letters, digits and underscores, hence the "x".
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST(KeyPlacementTest, RowsShareTheHeightAndStayInsideThePanel) {
  for (const KeyLayout& layout : KeyLayouts::All()) {
    SCOPED_TRACE(layout.name);
    // Positions are key centres measured from the panel's centre, so a 720 by 420 panel spans -360
    // to 360 and -210 to 210.
    const auto rows = KeyPlacement::Place(layout, 720, 420);
    ASSERT_EQ(rows.size(), layout.rows.size());
    for (const auto& row : rows) {
      for (const PlacedKey& key : row) {
        // A key 60 wide centred at -300 has its left edge at -330, which must not pass -360 plus
        // the margin. The 0.01 absorbs float rounding.
        EXPECT_GE(key.x - key.width / 2, -360 + KeyPlacement::kMargin - 0.01f);
        EXPECT_LE(key.x + key.width / 2, 360 - KeyPlacement::kMargin + 0.01f);
        EXPECT_GE(key.y - key.height / 2, -210 + KeyPlacement::kMargin - 0.01f);
        EXPECT_LE(key.y + key.height / 2, 210 - KeyPlacement::kMargin + 0.01f);
        // Rows share a fixed height, so adding rows makes keys lower: eight rows of 56 would need
        // 448, more than the 420 given.
        EXPECT_GE(key.height, 56);
      }
    }
  }
}

}  // namespace
