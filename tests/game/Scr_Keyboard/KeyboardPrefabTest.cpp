// The keyboard prefab of the scene files, built and used through the pointer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using online_test::Saved;

namespace {

using namespace tarnel::game;

class KeyboardPrefabTest : public keyboard_test::HostScene {
 protected:
  KeyboardPrefabTest() { Keyboard::keyboardString.clear(); }

  // A canvas with the prefab in it, as the menu scene places it.
  Keyboard* Build(std::vector<tarnel::SceneFault>& faults) {
    const auto reader = tarnel::SceneFiles::FolderReader(std::filesystem::path(TARNEL_SOURCE_DIR) /
                                                         "assets" / "scenes");
    auto document = tarnel::SceneDocument::Read("keyboard-test", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}],
         "children": [{"prefab": "prefabs/keyboard"}]}]})",
                                                reader, faults);
    if (!document) return nullptr;
    engine.Build([&](tarnel::Scene& scene) { document->Populate(scene); });
    tarnel::SceneObject* canvas = engine.Find("Canvas");
    tarnel::SceneObject* panel = canvas ? canvas->FindChild("Keyboard") : nullptr;
    return panel ? panel->GetComponent<Keyboard>() : nullptr;
  }

  Saved<std::u16string> m_buffer{Keyboard::keyboardString};
  Saved<tarnel::Ref<Menu2D>> m_menu{VelGlobals::menu};
};

TEST_F(KeyboardPrefabTest, ThePrefabTypesShiftsAndDeletesThroughItsKeys) {
  std::vector<tarnel::SceneFault> faults;
  Keyboard* keyboard = Build(faults);
  ASSERT_TRUE(faults.empty()) << faults.front().ToString();
  ASSERT_TRUE(keyboard);
  ASSERT_TRUE(keyboard->keyboard);
  // Backspace reaches the keyboard through the main menu.
  Menu2D* menu = engine.CreateSceneObject("Menu")->AddComponent<Menu2D>();
  menu->keyboard = keyboard;
  VelGlobals::menu = menu;
  keyboard->sceneObject()->SetActive(true);
  keyboard->Show();
  host.RunFor(0.3);
  ASSERT_TRUE(keyboard->isVisible);

  auto& ui = engine.Service<tarnel::UiService>();
  auto press = [&](const std::string& key) {
    const tarnel::Vector2 at =
        keyboard_test::ScreenCentre(engine, keyboard->keyboard->FindChild(key));
    ui.PointerClick(at.x, at.y);
    host.Step();
  };
  // The game is in English: the Latin layout is shown, with every letter, digit, the blank and
  // the accented letters of German and French.
  EXPECT_EQ(keyboard->keyboard->name(), "Latin");
  for (const char* key : {"q", "z", "m", "0", "9", "space", "\u00E9", "\u00DF", "enter"})
    EXPECT_TRUE(keyboard->keyboard->FindChild(key)) << key;
  press("shift");
  EXPECT_TRUE(keyboard->isShiftPressed);
  EXPECT_EQ(
      keyboard->keyboard->FindChild("q")->FindChild("Text")->GetComponent<tarnel::Text>()->text,
      u"Q");
  press("a");
  press("shift");
  for (const char* key : {"n", "a", "space", "\u00E9", "7"}) press(key);
  press("backspace");
  EXPECT_EQ(Keyboard::keyboardString, u"Ana \u00E9");
  EXPECT_EQ(keyboard->inputField->text(), u"Ana \u00E9");
}

}  // namespace
