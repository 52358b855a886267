#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/game/Common/BackKey.h>
#include <tarnel/game/Common/ScreenBack.h>
#include <tarnel/platform/input/InputService.h>
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using tarnel::KeyCode;
using tarnel::SceneObject;

namespace {

using namespace tarnel::game;

// A main screen under three pop-ups in drawing order: a board with a back button, an upload
// window whose close button can be hidden, and a keyboard with a call list. Each back is
// written into `backs`.
class ScreenBackTest : public keyboard_test::HostScene {
 protected:
  ScreenBackTest() {
    root = engine.CreateSceneObject("Menu");
    root->AddComponent<BackKey>();
    main = Screen(root, "Main");
    main->closes = false;
    main->onBack.AddListener([this] { backs.push_back("quit?"); });
    board = Screen(root, "Board");
    board->button = Button(board->sceneObject(), "BackButton", "board back");
    upload = Screen(root, "Upload");
    upload->button = Button(upload->sceneObject(), "Close", "upload ok");
    keyboard = Screen(root, "Keyboard");
    keyboard->onBack.AddListener([this] { backs.push_back("keyboard cancel"); });
    for (ScreenBack* popUp : {board, upload, keyboard}) popUp->sceneObject()->SetActive(false);
    host.Step();
  }

  ScreenBack* Screen(SceneObject* parent, const std::string& name) {
    return parent->CreateChild(name)->AddComponent<ScreenBack>();
  }

  tarnel::Button* Button(SceneObject* parent, const std::string& name, std::string back) {
    auto* button = parent->CreateChild(name)->AddComponent<tarnel::Button>();
    button->onClick.AddListener([this, back] { backs.push_back(back); });
    return button;
  }

  // Escape down and up before one frame, as a quick tap of a phone's back key.
  void QuickBack() {
    auto& input = engine.Service<tarnel::InputService>();
    input.InjectKeyDown(KeyCode::Escape);
    input.InjectKeyUp(KeyCode::Escape);
    host.Step();
  }

  SceneObject* root = nullptr;
  ScreenBack* main = nullptr;
  ScreenBack* board = nullptr;
  ScreenBack* upload = nullptr;
  ScreenBack* keyboard = nullptr;
  std::vector<std::string> backs;
};

TEST_F(ScreenBackTest, TheTopIsTheOpenScreenDrawnLast) {
  struct Case {
    std::vector<ScreenBack*> open;
    ScreenBack* top;
  };
  for (const Case& c : {Case{{}, main}, Case{{board}, board}, Case{{board, upload}, upload},
                        Case{{board, keyboard}, keyboard}, Case{{upload, keyboard}, keyboard}}) {
    for (ScreenBack* popUp : {board, upload, keyboard}) popUp->sceneObject()->SetActive(false);
    for (ScreenBack* screen : c.open) screen->sceneObject()->SetActive(true);
    EXPECT_EQ(ScreenBack::Top(*root), c.top) << c.open.size() << " open";
  }
}

TEST_F(ScreenBackTest, AScreenOnItsWayOutLetsTheNextBackThrough) {
  board->sceneObject()->SetActive(true);
  board->MarkClosing();
  EXPECT_EQ(ScreenBack::Top(*root), main);
  board->MarkOpen();
  EXPECT_EQ(ScreenBack::Top(*root), board);
  // Switched off and on again it is open whatever it was marked before.
  board->MarkClosing();
  board->sceneObject()->SetActive(false);
  board->sceneObject()->SetActive(true);
  EXPECT_EQ(ScreenBack::Top(*root), board);
}

TEST_F(ScreenBackTest, EachQuickPressGoesBackOneLevel) {
  board->sceneObject()->SetActive(true);
  upload->sceneObject()->SetActive(true);
  QuickBack();
  QuickBack();
  QuickBack();
  QuickBack();
  // The main screen stays under its question, so every further back asks again.
  EXPECT_EQ(backs, (std::vector<std::string>{"upload ok", "board back", "quit?", "quit?"}));
}

TEST_F(ScreenBackTest, AHiddenOrDisabledBackButtonSpendsTheKeyOnItsScreen) {
  board->sceneObject()->SetActive(true);
  upload->sceneObject()->SetActive(true);
  upload->button->sceneObject()->SetActive(false);  // an upload under way has no close button
  QuickBack();
  EXPECT_TRUE(backs.empty());
  EXPECT_EQ(ScreenBack::Top(*root), upload);
  upload->button->sceneObject()->SetActive(true);
  upload->button->interactable = false;
  EXPECT_FALSE(upload->Back());
  upload->button->interactable = true;
  QuickBack();
  EXPECT_EQ(backs, (std::vector<std::string>{"upload ok"}));
}

TEST_F(ScreenBackTest, AKeyHeldDownGoesBackOnce) {
  board->sceneObject()->SetActive(true);
  auto& input = engine.Service<tarnel::InputService>();
  input.InjectKeyDown(KeyCode::Escape);
  host.StepFrames(10);
  input.InjectKeyUp(KeyCode::Escape);
  host.Step();
  EXPECT_EQ(backs, (std::vector<std::string>{"board back"}));
}

}  // namespace
