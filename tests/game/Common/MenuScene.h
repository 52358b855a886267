/*
 * Builds the score board menu in code, so that a test gets a wired Menu2D together with pointers
 * to the parts it wants to press or read. BuildMenu fills one canvas with the board screen, the
 * name panel and the upload window, then adds the keyboard, and creates the menu object last,
 * because Menu2D's fields point at everything made before it. The board screen, name panel and
 * upload window are left inactive for the menu or the test to open. SavedMenuState stands apart
 * from the scene: a test holds one next to it, since the menu's state lives in static fields that
 * outlast an engine.
 */
#pragma once

#include <string>
#include <vector>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/ContentSizeFitter.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/ScrollRect.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/UiElement.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Scr_Scores/LeaderBoard.h>
#include <tarnel/game/Scr_Scores/NameLabelUpdater.h>
#include <tarnel/game/Scr_Scores/UploadWindow.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

namespace menu_test {

// The player record, the server addresses and the menu's class-wide state, put back when a
// menu test ends.
struct SavedMenuState {
  // The members below spell out their type because C++ does not deduce template arguments for
  // non-static data members.
  template <typename T>
  using Saved = online_test::Saved<T>;
  Saved<std::u16string> m_add{tarnel::game::VelGlobals::AddUserStats};
  Saved<std::u16string> m_show{tarnel::game::VelGlobals::ShowUserStats};
  Saved<std::u16string> m_name{tarnel::game::VelGlobals::playerName};
  Saved<int32_t> m_best{tarnel::game::VelGlobals::bestScore};
  Saved<int32_t> m_sent{tarnel::game::VelGlobals::lastSendedScore};
  Saved<int32_t> m_named{tarnel::game::VelGlobals::nameChanged};
  Saved<int32_t> m_ch{tarnel::game::VelGlobals::ch};
  Saved<bool> m_loaded{tarnel::game::VelGlobals::isLoaded};
  Saved<bool> m_checked{tarnel::game::Menu2D::IsChecked};
  Saved<std::u16string> m_buffer{tarnel::game::Keyboard::keyboardString};
  Saved<tarnel::Ref<tarnel::game::Menu2D>> m_menu{tarnel::game::VelGlobals::menu};
};

using keyboard_test::UiObject;

// The main menu's score board as the menu scene lays it out, on a 720 × 1280 canvas: the
// board screen (title, a scroll view with `rows` rows and the information line, the send and
// period buttons), the name confirmation panel with the name label, the upload window and the
// on-screen keyboard above them. The menu object carries VelGlobals and Menu2D.
struct MenuParts {
  // These pointers own nothing. They refer to objects made through the engine given to BuildMenu,
  // so they must not be used once that engine is gone.
  tarnel::game::Menu2D* menu = nullptr;
  tarnel::game::UiElement* score = nullptr;
  tarnel::game::UiElement* namePanel = nullptr;
  tarnel::game::LeaderBoard* board = nullptr;
  tarnel::Text* info = nullptr;
  tarnel::Button* send = nullptr;
  // This is the scene object and not its UploadWindow component, so a test can ask directly
  // whether the window is active.
  tarnel::SceneObject* window = nullptr;
  tarnel::Text* message = nullptr;
  tarnel::Text* nameLabel = nullptr;
  keyboard_test::KeyboardParts keyboard;
};

// Both anchors sit at the parent's centre, so `at` is an offset from there and `size` is the
// absolute size, whatever size the parent has.
inline tarnel::Text* TextIn(tarnel::SceneObject* parent, const std::string& name,
                            const std::u16string& text, tarnel::Vector2 at, tarnel::Vector2 size,
                            int fontSize, tarnel::TextAnchor alignment) {
  auto* rect = UiObject(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
  auto* label = rect->sceneObject()->AddComponent<tarnel::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = {1, 1, 1, 1};
  // The label leaves pointer hits to what lies under it. The Send label, for one, covers its whole
  // 300 × 90 button.
  label->hitTarget = false;
  return label;
}

// Siblings are created from back to front, so moving a block changes what covers what. `rows` sets
// only how many board items exist: the list keeps its height of 760, and with 0 the board has no
// items.
inline MenuParts BuildMenu(tarnel::Engine& engine, int rows = 8) {
  MenuParts parts;
  tarnel::SceneObject* canvas = engine.CreateSceneObject("MenuCanvas");
  canvas->AddComponent<tarnel::Canvas>();
  auto* background = UiObject(canvas, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  background->sceneObject()->AddComponent<tarnel::Image>()->color = {0.09f, 0.11f, 0.2f, 1};

  // The score board screen.
  auto* screenRect = UiObject(canvas, "Score", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  tarnel::SceneObject* screen = screenRect->sceneObject();
  screen->AddComponent<tarnel::CanvasGroup>();
  parts.score = screen->AddComponent<tarnel::game::UiElement>();
  TextIn(screen, "Title", u"TOP SCORES", {0, 540}, {600, 80}, 52, tarnel::TextAnchor::MiddleCenter);
  auto* viewRect = UiObject(screen, "ScrollView", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {660, 760});
  tarnel::SceneObject* view = viewRect->sceneObject();
  view->AddComponent<tarnel::Image>()->color = {0.15f, 0.18f, 0.3f, 1};
  auto* scroll = view->AddComponent<tarnel::ScrollRect>();
  // The list hangs from the top edge of the view: its anchors span the width, and the pivot set
  // next is its top centre, so it extends downwards.
  auto* listRect = UiObject(view, "List", {0, 1}, {1, 1}, {0, 0}, {0, 760});
  listRect->SetPivot({0.5f, 1});
  // The position is set again after the pivot, because the same position means another place once
  // the pivot has moved. At zero the list's top edge meets the view's.
  listRect->SetAnchoredPosition({0, 0});
  scroll->content = listRect;
  tarnel::SceneObject* list = listRect->sceneObject();
  parts.board = list->AddComponent<tarnel::game::LeaderBoard>();
  for (int i = 0; i < rows; ++i) {
    // Rows are 84 high and 90 apart, which leaves gaps of 6. With the default of eight, the last
    // one sits at -50 - 90 * 7 = -680 and ends at -722, inside the list's 760. The width of -20 is
    // relative to the 660 wide list, so a row is 640 wide.
    auto* rowRect = UiObject(list, "Row", {0, 1}, {1, 1}, {0, -50.0f - 90 * i}, {-20, 84});
    tarnel::SceneObject* row = rowRect->sceneObject();
    row->AddComponent<tarnel::Image>()->color = {0.2f, 0.24f, 0.38f, 1};
    auto* item = row->AddComponent<tarnel::game::LeaderBoardItem>();
    // The name covers -310 to 130 across the row and the score 130 to 310, so the two columns meet
    // without overlapping. Widening one means moving the other.
    item->Name = TextIn(row, "Name", u"", {-90, 0}, {440, 84}, 34, tarnel::TextAnchor::MiddleLeft);
    // "  1.  <name>": the rank stays on the left whatever script the name is in.
    item->Name->direction = tarnel::Text::Direction::LeftToRight;
    item->Score =
        TextIn(row, "Score", u"", {220, 0}, {180, 84}, 34, tarnel::TextAnchor::MiddleRight);
    // The rows are pushed from top to bottom, so items[i] is the row at height i. They all share
    // the name "Row", which makes this list the way to tell them apart.
    parts.board->items.push_back(item);
  }
  // The information line is a child of the view and not of the list, so it stays in the middle
  // while the rows scroll.
  parts.info = TextIn(view, "Info", u"", {0, 0}, {600, 200}, 40, tarnel::TextAnchor::MiddleCenter);

  auto* sendRect = UiObject(screen, "Send", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -380}, {300, 90});
  sendRect->sceneObject()->AddComponent<tarnel::Image>()->color = {0.3f, 0.7f, 0.35f, 1};
  parts.send = sendRect->sceneObject()->AddComponent<tarnel::Button>();
  TextIn(sendRect->sceneObject(), "Label", u"SEND", {0, 0}, {300, 90}, 40,
         tarnel::TextAnchor::MiddleCenter);

  // The name confirmation panel: the name being typed, kept to 330 units.
  auto* nameRect = UiObject(canvas, "NameConfirm", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  nameRect->sceneObject()->AddComponent<tarnel::CanvasGroup>();
  parts.namePanel = nameRect->sceneObject()->AddComponent<tarnel::game::UiElement>();
  auto* shade = UiObject(nameRect->sceneObject(), "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  shade->sceneObject()->AddComponent<tarnel::Image>()->color = {0, 0, 0, 0.6f};
  parts.nameLabel = TextIn(nameRect->sceneObject(), "Name", u"", {0, 60}, {10, 70}, 48,
                           tarnel::TextAnchor::MiddleCenter);
  // The label is created only 10 units wide, where wrapping would break up almost any name.
  // Overflow keeps the name on one line whatever the width.
  parts.nameLabel->horizontalOverflow = tarnel::Text::HorizontalWrapMode::Overflow;
  parts.nameLabel->sceneObject()->AddComponent<tarnel::ContentSizeFitter>();
  parts.nameLabel->sceneObject()->AddComponent<tarnel::game::NameLabelUpdater>()->updateKeyboard =
      true;
  // The panel is switched off only after its children and components are in place.
  nameRect->sceneObject()->SetActive(false);

  // The upload window: its panel with the message, the progress and the completion parts.
  auto* windowRect = UiObject(canvas, "UploadWindow", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  parts.window = windowRect->sceneObject();
  auto* uploadWindow = parts.window->AddComponent<tarnel::game::UploadWindow>();
  auto* panel = UiObject(parts.window, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 300});
  panel->sceneObject()->AddComponent<tarnel::Image>()->color = {0.12f, 0.12f, 0.16f, 0.95f};
  parts.message = TextIn(panel->sceneObject(), "Message", u"", {0, 50}, {520, 120}, 40,
                         tarnel::TextAnchor::MiddleCenter);
  // BuildMenu hands the UploadWindow component no pointers to its panel, message, progress or
  // completion parts. Treat their names, nesting and component types as part of the layout when
  // changing them.
  UiObject(panel->sceneObject(), "Progress", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70}, {60, 60})
      ->sceneObject()
      ->AddComponent<tarnel::Image>();
  UiObject(panel->sceneObject(), "Completion", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {200, 70})
      ->sceneObject()
      ->AddComponent<tarnel::Button>();
  parts.window->SetActive(false);

  parts.keyboard = keyboard_test::BuildKeyboard(engine);

  tarnel::SceneObject* menuObject = engine.CreateSceneObject("Menu");
  parts.menu = menuObject->AddComponent<tarnel::game::Menu2D>();
  parts.menu->m_Score = parts.score;
  parts.menu->nameConfirmPanel = parts.namePanel;
  // Menu2D takes the list's scene object here, while parts.board keeps the LeaderBoard component
  // on that same object.
  parts.menu->leaderboard = list;
  parts.menu->keyboard = parts.keyboard.keyboard;
  parts.menu->uploadWindow = uploadWindow;
  parts.menu->btnSend = parts.send;
  // VelGlobals joins the object after Menu2D's fields are set, so the menu is already wired when
  // it arrives.
  menuObject->AddComponent<tarnel::game::VelGlobals>();
  // The click handler captures a copy of this pointer. Capturing `parts` by reference would leave
  // it dangling, as `parts` is a local that is returned by value.
  tarnel::game::Menu2D* menu = parts.menu;
  parts.send->onClick.AddListener([menu] { menu->PostScoresDataUI(); });
  screen->SetActive(false);
  return parts;
}

}  // namespace menu_test
