/*
 * Drives a Menu2D frame by frame and checks what its pop-up screens, click gate, name entry,
 * upload window and rate prompt do to the scene and to the stored settings. The fixture builds the
 * scene in its constructor; the tests then call the menu's methods directly and advance time
 * through the host. Much of the state sits in statics of VelGlobals, Keyboard and Menu2D, so these
 * are set before the menu is created. StoredSettings carries the record, the name and the rate
 * counter, which tests read back after a call. A frame lasts 1/64 s, and the frame counts rest on
 * that.
 */
#include <gtest/gtest.h>

#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/SettingsBacklog.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Button2D.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/Common/UiElement.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>
#include <tarnel/platform/ads/AdLog.h>
#include "tests/game/Common/MenuScene.h"
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"
#include "tests/support/FileSizeLimit.h"

using online_test::Saved;
using tarnel::SceneObject;
using tarnel::StoredSettings;

namespace {

using namespace tarnel::game;

// Compared exactly with the colour of the upload message: types 0 and 1 expect kNormal, type 2
// kError, and a type beyond those kPlain.
constexpr tarnel::Color kError{1.0f, 0.39f, 0.0f, 0.7f};
constexpr tarnel::Color kNormal{0.4f, 0.95f, 0.36f, 0.6f};
constexpr tarnel::Color kPlain{1.0f, 1.0f, 1.0f, 0.8f};

// The main menu with its pop-up screens, each a UiElement with a canvas group whose children
// are an animated element, a button label and a plain object; the keyboard; and the upload
// window. Every test starts in state 0 with the throttle open.
class MenuScreensTest : public keyboard_test::HostScene {
 protected:
  MenuScreensTest() {
    VelGlobals::playerName = u"Player";
    VelGlobals::bestScore = 0;
    VelGlobals::lastSendedScore = 0;
    VelGlobals::nameChanged = 1;
    VelGlobals::ch = 0;
    VelGlobals::rateCounter = 0;
    Keyboard::keyboardString.clear();
    // The rate prompt test clears this flag before its own menu starts; leaving it set here keeps
    // the prompt out of the other tests.
    Menu2D::IsChecked = true;
    keyboard = keyboard_test::BuildKeyboard(engine).keyboard;
    root = engine.CreateSceneObject("Menu");
    menu = root->AddComponent<Menu2D>();
    // The fields are filled before a frame runs, because the menu does its start work in the first
    // step after it was added.
    menu->keyboard = keyboard;
    menu->m_Score = Screen("Score");
    menu->m_Quit = Screen("Quit");
    menu->m_MoreGame = Screen("MoreGame");
    menu->m_RateGame = Screen("RateGame");
    menu->nameConfirmPanel = Screen("NameConfirm");
    VelGlobals::menu = menu;
    window = engine.CreateSceneObject("UploadWindow");
    menu->uploadWindow = window->AddComponent<UploadWindow>();
    panel = window->CreateChild("Panel");
    panel->AddComponent<tarnel::RectTransform>();
    message = panel->CreateChild("Message")->AddComponent<tarnel::Text>();
    progress = panel->CreateChild("Progress");
    completion = panel->CreateChild("Completion");
    // Switched off only after its parts are in place; the tests take an active window as the sign
    // that the menu opened it.
    window->SetActive(false);
    send = engine.CreateSceneObject("Send")->AddComponent<tarnel::Button>();
    menu->btnSend = send;
    // Longer than the 0.3 s during which clicks are refused after a screen change, so a refusal
    // seen in a test comes from what that test did.
    host.RunFor(0.32);
  }

  // Builds one pop-up, switched off as the menu expects to find it. The order of the children
  // matters: the marker is child 0 and the animated panel child 1, which ChildElement relies on.
  UiElement* Screen(const std::string& name) {
    SceneObject* object = engine.CreateSceneObject(name);
    object->AddComponent<tarnel::RectTransform>();
    object->AddComponent<tarnel::CanvasGroup>();
    auto* screen = object->AddComponent<UiElement>();
    auto* marker = object->CreateChild("Marker")->AddComponent<tarnel::RectTransform>();
    // Lies 100 units from the children's own position, so that a slide between the two has a
    // distance to cover.
    marker->SetAnchoredPosition({0, 100});
    SceneObject* panelChild = object->CreateChild("Panel");
    panelChild->AddComponent<tarnel::RectTransform>();
    panelChild->AddComponent<UiElement>()->vector = marker;
    SceneObject* buttonChild = object->CreateChild("Button");
    auto* button = buttonChild->AddComponent<Button2D>();
    button->uiText = buttonChild->CreateChild("Label")->AddComponent<tarnel::Text>();
    button->vector = marker;
    object->SetActive(false);
    return screen;
  }
  tarnel::CanvasGroup* Group(UiElement* screen) {
    return screen->GetComponent<tarnel::CanvasGroup>();
  }
  UiElement* ChildElement(UiElement* screen) {
    return screen->sceneObject()->GetChild(1)->GetComponent<UiElement>();
  }

  // Member initialisers run before the constructor body, so these take the globals' values before
  // the body overwrites them.
  menu_test::SavedMenuState m_saved;
  Saved<int32_t> m_rate{VelGlobals::rateCounter};
  Saved<int32_t> m_launch{VelGlobals::launchCounter};

  Keyboard* keyboard = nullptr;
  SceneObject* root = nullptr;
  Menu2D* menu = nullptr;
  SceneObject* window = nullptr;
  SceneObject* panel = nullptr;
  tarnel::Text* message = nullptr;
  SceneObject* progress = nullptr;
  SceneObject* completion = nullptr;
  tarnel::Button* send = nullptr;
};

TEST_F(MenuScreensTest, StatesGateClicksAndTheBanner) {
  auto& ads = engine.Service<tarnel::AdLog>();
  EXPECT_TRUE(menu->canClick());
  menu->SetMenuState(3);
  EXPECT_EQ(ads.Count("banner hide requested"), 1u);
  EXPECT_FALSE(Menu2D::CanClick());
  // Going from one non-zero state to another makes no banner request: after 3, 31 and 0 the log
  // holds one hide and one show, two in all.
  menu->SetMenuState(31);
  menu->SetMenuState(0);
  EXPECT_EQ(ads.Count("banner "), 2u);
  EXPECT_EQ(ads.Count("banner show requested"), 1u);

  menu->ShowQuitConfirm();
  EXPECT_EQ(menu->menuState, 1);
  // Outlasts the 0.3 s throttle, so the refusal that follows is due to state 1 alone.
  host.RunFor(0.4);
  EXPECT_FALSE(Menu2D::CanClick());
  menu->HideScreen(menu->m_Quit.get());
  EXPECT_EQ(menu->menuState, 0);
  // Hiding a pop-up returns to state 0 without a banner call; so does a screen that is unset.
  EXPECT_EQ(ads.Count("banner "), 2u);
  menu->menuState = 3;
  menu->m_MoreGame = nullptr;
  menu->HideScreen(nullptr);
  EXPECT_EQ(menu->menuState, 0);
  // The name panel is the exception: hiding it keeps the state, which lets a confirmed name close
  // the panel and still end in state 3.
  menu->menuState = 3;
  menu->HideScreen(menu->nameConfirmPanel.get());
  EXPECT_EQ(menu->menuState, 3);
}

TEST_F(MenuScreensTest, WithoutALiveMenuClicksAreAllowed) {
  engine.Destroy(root);
  host.Step();
  // CanClick is static and can be asked when no menu exists; it must then answer true instead of
  // reaching for the destroyed one.
  EXPECT_TRUE(Menu2D::CanClick());
}

TEST_F(MenuScreensTest, ClicksWithinThreeTenthsOfAScreenChangeAreRefused) {
  menu->ShowScreen(menu->m_MoreGame.get());
  // ShowScreen leaves the state at 0 for this screen, so only the time since the change can refuse
  // the click: 0.2 s is too early, 0.2 + 0.11 = 0.31 s is enough.
  EXPECT_EQ(menu->menuState, 0);
  EXPECT_FALSE(menu->canClick());
  host.RunFor(0.2);
  EXPECT_FALSE(menu->canClick());
  host.RunFor(0.11);
  EXPECT_TRUE(menu->canClick());
  menu->HideScreen(menu->m_MoreGame.get());
  EXPECT_FALSE(menu->canClick());
}

TEST_F(MenuScreensTest, ShowAndHideFadeTheScreenSlideItsChildrenAndSwitchItOff) {
  UiElement* screen = menu->m_MoreGame.get();
  // A value between the ends proves that showing restarts the fade from 0 instead of going on from
  // the present alpha.
  Group(screen)->alpha = 0.5f;
  menu->ShowScreen(screen);
  EXPECT_TRUE(screen->sceneObject()->ownActive());
  EXPECT_EQ(Group(screen)->alpha, 0.0f);
  EXPECT_TRUE(ChildElement(screen)->sliding());
  // 8 frames are 0.125 s, half of the 0.25 s fade, hence alpha 0.5. Nine more make 0.266 s, past
  // the end, where alpha must be exactly 1 and not overshoot.
  host.StepFrames(8);
  EXPECT_NEAR(Group(screen)->alpha, 0.5f, 1e-5);
  host.StepFrames(9);
  EXPECT_EQ(Group(screen)->alpha, 1.0f);
  EXPECT_FALSE(ChildElement(screen)->sliding());

  menu->HideScreen(screen);
  EXPECT_EQ(Group(screen)->alpha, 1.0f);
  EXPECT_TRUE(ChildElement(screen)->sliding());
  host.StepFrames(17);  // the first frame past 0.25 s
  EXPECT_EQ(Group(screen)->alpha, 0.0f);
  EXPECT_TRUE(screen->sceneObject()->ownActive());
  // The switch-off comes one frame after alpha reaches 0, so the object is still active when the
  // fade has just ended.
  host.Step();
  EXPECT_FALSE(screen->sceneObject()->ownActive());

  // Shown again within the hide: the pending switch-off is cancelled.
  menu->ShowScreen(screen);
  host.StepFrames(2);
  menu->HideScreen(screen);
  host.RunFor(0.1);
  menu->ShowScreen(screen);
  // Far longer than the hide would have needed, so a switch-off left over from it would show up
  // here.
  host.RunFor(0.5);
  EXPECT_TRUE(screen->sceneObject()->ownActive());
  EXPECT_EQ(Group(screen)->alpha, 1.0f);
}

TEST_F(MenuScreensTest, OpeningTheScoreBoardImportsTheStoredBest) {
  // The record is 900 and the stored best 300. Opening the board takes the 300 although it is
  // lower, and writes Gold and its hash anew so that the two agree.
  Sys::SaveCoin(900);
  VelGlobals::lastSendedScore = 100;
  StoredSettings::SetInt("Best", 300);
  send->interactable = false;
  menu->ShowScreen(menu->m_Score.get());
  EXPECT_EQ(VelGlobals::bestScore, 300);
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 300);
  EXPECT_EQ(StoredSettings::GetString("SystemHash2"), Sys::BestScoreHash(300));
  EXPECT_TRUE(send->interactable);

  // With 300 sent and a best of 300 nothing is left to send. Opening the board turns the button
  // off here, which UpdateBtnSend by itself does not do.
  VelGlobals::lastSendedScore = 300;
  menu->ShowScreen(menu->m_Score.get());
  EXPECT_FALSE(send->interactable);
}

// A run beats the best while the disk is full: the new best stays in memory, the board and
// Send go on with it, and the record (with its hash) reaches the file once there is room.
TEST_F(MenuScreensTest, ANewBestOnAFullDiskIsKeptAndStoredWhenThereIsRoom) {
  Sys::SaveCoin(100);
  StoredSettings::SetInt("Best", 100);
  VelGlobals::lastSendedScore = 100;
  const std::filesystem::path file = engine.dataFolder() / "settings.db";
  {
    // The limit lasts as long as this object, so the end of the block is the moment at which there
    // is room again.
    tarnel::test::FileSizeLimit full(0);
    // Without the limit in force the writes would succeed and the rest would prove nothing.
    ASSERT_TRUE(full.set());
    StoredSettings::SetInt("Best", 300);  // what the play's NewBest state does
    send->interactable = false;
    menu->ShowScreen(menu->m_Score.get());
    EXPECT_EQ(VelGlobals::bestScore, 300);
    EXPECT_TRUE(send->interactable);
    // Lets time pass with the disk still full, then opens the board again: the import must find
    // 300 and not fall back to the 100 stored earlier.
    host.RunFor(5);
    menu->ShowScreen(menu->m_Score.get());
    EXPECT_EQ(VelGlobals::bestScore, 300);
    EXPECT_TRUE(send->interactable);
  }
  // One second more than the longest pause between attempts, so at least one attempt falls after
  // the limit was lifted.
  host.RunFor(tarnel::SettingsBacklog::kLongestPause + 1);
  EXPECT_EQ(engine.Service<tarnel::SettingsBacklog>().waiting(), 0u);
  // What the next start reads.
  const tarnel::SettingsStore stored(file, tarnel::SettingsAccess::ReadOnly);
  EXPECT_EQ(stored.GetInt("Best"), 300);
  EXPECT_EQ(stored.GetInt("Gold"), 300);
  EXPECT_EQ(stored.GetString("SystemHash2"), tarnel::ToUtf8(Sys::BestScoreHash(300)));
}

// The menu shows a best that a run has just beaten, without the board being opened first;
// a lower stored best leaves the record alone until the board's own rule applies.
TEST_F(MenuScreensTest, AMenuStartTakesAHigherBestOfTheRunsIntoTheRecord) {
  const struct { int32_t record, runs, shown; } cases[] = {{0, 3, 3}, {900, 300, 900}, {5, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runs);
    Sys::SaveCoin(c.record);
    StoredSettings::SetInt("Best", c.runs);
    // Each case needs a menu of its own, since the record is compared with the runs' best when a
    // menu starts; the fixture's menu has started already.
    auto* other = engine.CreateSceneObject("Menu2")->AddComponent<Menu2D>();
    host.Step();
    EXPECT_EQ(VelGlobals::bestScore, c.shown);
    EXPECT_EQ(StoredSettings::GetInt("Gold"), c.shown);
    EXPECT_EQ(StoredSettings::GetString("SystemHash2"), Sys::BestScoreHash(c.shown));
    engine.Destroy(other->sceneObject());
    host.Step();
  }
}

TEST_F(MenuScreensTest, UpdateBtnSendOnlyEverTurnsTheButtonOn) {
  struct Case {
    int32_t best, sent;
    bool before, after;
  };
  // The button comes on when the best is above both 0 and the score last sent: 10 against 5 does
  // it, 0 against -5 does not. The rows that begin with true show that it is left on even when
  // nothing is new.
  const Case cases[] = {
      {0, 0, false, false}, {0, -5, false, false}, {10, 5, false, true},
      {10, 10, true, true}, {10, 20, true, true},  {10, 10, false, false},
  };
  for (const Case& c : cases) {
    VelGlobals::bestScore = c.best;
    VelGlobals::lastSendedScore = c.sent;
    send->interactable = c.before;
    menu->UpdateBtnSend(send);
    EXPECT_EQ(send->interactable, c.after) << c.best << " " << c.sent << " " << c.before;
  }
}

TEST_F(MenuScreensTest, KeyboardEnterActsInTheNameStatesOnly) {
  struct Case {
    int32_t state;
    std::u16string typed;
    int32_t stateAfter;
    std::u16string nameAfter;
    std::u16string bufferAfter;
  };
  // States 0 and 3 ignore the key. In 31 and 32 an empty entry is refused and the buffer refilled
  // with the current name; a typed name is taken over, and 31 stays 31.
  const Case cases[] = {
      {0, u"Ana", 0, u"Player", u"Ana"},   {3, u"Ana", 3, u"Player", u"Ana"},
      {31, u"", 31, u"Player", u"Player"}, {32, u"", 32, u"Player", u"Player"},
      {31, u"Ana", 31, u"Ana", u"Ana"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    VelGlobals::playerName = u"Player";
    menu->menuState = c.state;
    Keyboard::keyboardString = c.typed;
    menu->KeyboardEnter();
    EXPECT_EQ(menu->menuState, c.stateAfter);
    EXPECT_EQ(VelGlobals::playerName, c.nameAfter);
    EXPECT_EQ(Keyboard::keyboardString, c.bufferAfter);
  }
  // Only the last case accepts a name, so this is the value it stored.
  EXPECT_EQ(StoredSettings::GetString("PlayerName"), u"Ana");
}

TEST_F(MenuScreensTest, ANameConfirmedBeforeTheFirstPostClosesTheEntryAndPosts) {
  // With no name confirmed yet, PostScoresDataUI opens the entry in state 32 instead of posting.
  // KeyboardEnter then stores the name, sets nameChanged, returns to state 3 and makes the post
  // that was held back.
  VelGlobals::nameChanged = 0;
  VelGlobals::ch = 1;  // nothing is sent: the post shows its failure at once
  menu->PostScoresDataUI();
  EXPECT_EQ(menu->menuState, 32);
  EXPECT_TRUE(keyboard->sceneObject()->ownActive());
  EXPECT_TRUE(menu->nameConfirmPanel->sceneObject()->ownActive());
  host.RunFor(0.3);
  // The keyboard must have come into view first, or the check that Enter closes it would pass
  // without Enter doing anything.
  ASSERT_TRUE(keyboard->isVisible);

  Keyboard::keyboardString = u"Ana";
  menu->KeyboardEnter();
  EXPECT_EQ(menu->menuState, 3);
  EXPECT_EQ(VelGlobals::playerName, u"Ana");
  EXPECT_EQ(VelGlobals::nameChanged, 1);
  EXPECT_FALSE(keyboard->isVisible);
  EXPECT_TRUE(window->ownActive());
  EXPECT_EQ(message->text, Lang::strUploadFiled);
  // isVisible drops at once, while the objects are looked at only after 0.3 s, when the 0.25 s
  // hide and the switch-off behind it are over.
  host.RunFor(0.3);
  EXPECT_FALSE(keyboard->sceneObject()->ownActive());
  EXPECT_FALSE(menu->nameConfirmPanel->sceneObject()->ownActive());
}

TEST_F(MenuScreensTest, UploadMessagesColourTheTextAndSwitchTheParts) {
  struct Case {
    int32_t type;
    tarnel::Color color;
    bool progress, completion;
  };
  // The order matters: type 7 has to follow type 2, which leaves progress off and completion on,
  // the very state the else branch checks.
  const Case cases[] = {
      {0, kNormal, true, false},
      {1, kNormal, false, true},
      {2, kError, false, true},
      {7, kPlain, true, false},  // the parts stay as the case before left them
  };
  for (const Case& c : cases) {
    menu->UploadConfirmMessage(u"text " + tarnel::ToUtf16(std::to_string(c.type)), c.type);
    EXPECT_EQ(message->color, c.color) << c.type;
    EXPECT_EQ(message->text, u"text " + tarnel::ToUtf16(std::to_string(c.type)));
    if (c.type != 7) {
      EXPECT_EQ(progress->ownActive(), c.progress) << c.type;
      EXPECT_EQ(completion->ownActive(), c.completion) << c.type;
    } else {
      EXPECT_FALSE(progress->ownActive());
      EXPECT_TRUE(completion->ownActive());
    }
  }
}

TEST_F(MenuScreensTest, ThePanelScalesInAndOutAndTheWindowGoesTheFrameAfter) {
  menu->UploadConfirmShow();
  EXPECT_TRUE(window->ownActive());
  EXPECT_EQ(panel->transform()->localScale.x, 0.0f);
  host.StepFrames(4);  // 0.0625 s of 0.12 s
  EXPECT_NEAR(panel->transform()->localScale.x, 0.0625f / 0.12f, 1e-4);
  // 8 frames are 0.125 s, just past the 0.12 s, so the scale must stop at exactly 1.
  host.StepFrames(4);
  EXPECT_EQ(panel->transform()->localScale.x, 1.0f);
  EXPECT_EQ(panel->transform()->localScale.z, 1.0f);

  VelGlobals::ch = 1;  // closing then shows the connection failure instead of fetching
  menu->UploadConfirmHide();
  host.StepFrames(7);  // 0.109 s: done
  EXPECT_EQ(panel->transform()->localScale.x, 0.0f);
  EXPECT_TRUE(window->ownActive());
  host.Step();
  EXPECT_FALSE(window->ownActive());
  EXPECT_FALSE(panel->ownActive());
}

TEST_F(MenuScreensTest, RateAnswersWriteTheRateCounter) {
  // Later adds 4 to the counter, so 3 becomes 7, while Never and Rate write -1, the value at which
  // the prompt no longer opens.
  VelGlobals::rateCounter = 3;
  menu->RateThis_Later();
  EXPECT_EQ(VelGlobals::rateCounter, 7);
  EXPECT_EQ(StoredSettings::GetInt("RateCounter"), 7);
  menu->RateThis_Never();
  EXPECT_EQ(VelGlobals::rateCounter, -1);
  EXPECT_EQ(StoredSettings::GetInt("RateCounter"), -1);
  VelGlobals::rateCounter = 0;
  menu->RateThis_Rate();
  EXPECT_EQ(StoredSettings::GetInt("RateCounter"), -1);
  EXPECT_FALSE(engine.Service<tarnel::Application>().openedUrls().empty());
}

TEST_F(MenuScreensTest, ShowElementsClosesTheRateScreen) {
  menu->ShowScreen(menu->m_RateGame.get());
  // Set by hand because ShowScreen does not change the state for this screen; the return to 0 then
  // shows that ShowElements(true) really hid a pop-up, and that false did nothing.
  menu->menuState = 3;
  menu->ShowElements(false);
  EXPECT_EQ(menu->menuState, 3);
  menu->ShowElements(true);
  EXPECT_EQ(menu->menuState, 0);
  host.RunFor(0.3);
  EXPECT_FALSE(menu->m_RateGame->sceneObject()->ownActive());
}

TEST_F(MenuScreensTest, QuitAsksTheHostToEnd) {
  menu->Quit();
  // Quit leaves a request with the application service and returns, so the test can go on and look
  // at it.
  EXPECT_TRUE(engine.Service<tarnel::Application>().quitRequested());
}

// The rate prompt: from the third launch on, until answered; "later" puts it off four
// launches, "never" for good.
TEST_F(MenuScreensTest, TheRatePromptOpensAtTheFirstStartWhenItsLaunchHasCome) {
  struct Case {
    int32_t launches, rateCounter;
    bool shown;
  };
  // The prompt is due from launch 3 + rateCounter on: with 4 that is launch 7, so 6 is too early.
  // The -1 must be handled apart, as 3 - 1 = 2 would otherwise let launch 50 through.
  const Case cases[] = {{1, 0, false}, {3, 0, true}, {6, 4, false}, {7, 4, true}, {50, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launches);
    StoredSettings::SetInt("counter", c.launches);
    StoredSettings::SetInt("RateCounter", c.rateCounter);
    // The start of a menu sets this again, so it has to be cleared for each case.
    Menu2D::IsChecked = false;
    auto* other = engine.CreateSceneObject("Menu2")->AddComponent<Menu2D>();
    // Assigned before the step, because the start work in that step is what opens the screen.
    other->m_RateGame = Screen("Rate2");
    host.Step();
    EXPECT_TRUE(Menu2D::IsChecked);
    EXPECT_EQ(other->m_RateGame->sceneObject()->ownActive(), c.shown);
    EXPECT_EQ(VelGlobals::rateCounter, c.rateCounter);
    engine.Destroy(other->sceneObject());
    host.Step();
  }
}

}  // namespace
