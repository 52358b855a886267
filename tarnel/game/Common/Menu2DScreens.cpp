// The menu's screens, states, click throttle, name entry and rate prompt.
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/game/Common/Button2D.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/ScreenBack.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/Common/UiElement.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/game/PluginsExt/StoreView.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>

namespace tarnel::game {

namespace {

constexpr const char* kModule = "Menu";
constexpr float kClickDelay = 0.3f;
constexpr float kTransition = 0.25f;
// The rate screen is offered from this launch on, and again this many launches after "later".
constexpr int32_t kFirstRateLaunch = 3;
constexpr int32_t kRateLaterLaunches = 4;

float Now() {
  return Time::realTimeSinceStartUp();
}

// Show or Hide on every direct child's animated element, or else its button.
void SlideChildren(UiElement& screen, bool show) {
  SceneObject* object = screen.sceneObject();
  for (int i = 0; i < object->childCount(); ++i) {
    SceneObject* child = object->GetChild(i);
    if (auto* element = child->GetComponent<UiElement>())
      show ? element->Show() : element->Hide();
    else if (auto* button = child->GetComponent<Button2D>())
      show ? button->Show() : button->Hide();
  }
}

// The back key's view of a screen: on its way out or open again.
void MarkScreen(Component* screen, bool open) {
  if (!screen) return;
  if (auto* back = screen->GetComponent<ScreenBack>())
    open ? back->MarkOpen() : back->MarkClosing();
}

void BottomBanner(bool show) {
  AdsController::AdsBannerShow(show, AdPosition::Bottom);
}

}  // namespace

void Menu2D::OnStart() {
  Instance = this;
  // The main menu shows the best score: a run that beat it is taken into the record now, as
  // the score board takes it when it opens, else the menu would show the old best until then.
  // Only a higher one: lowering the record stays the board's rule.
  if (const int32_t best = StoredSettings::GetInt("Best"); best > VelGlobals::bestScore)
    Sys::SaveCoin(best);
  if (!IsChecked) {
    IsChecked = true;
    CheckRatePrompt();
  }
}

void Menu2D::OnRemove() {
  if (Instance.get() == this) Instance = nullptr;
}

void Menu2D::OnFrame() {
  if (Now() > clickableTimer + kClickDelay) clickable = true;
}

void Menu2D::CheckRatePrompt() {
  // The launches are the loads Sys::Load counts in "counter"; "RateCounter" holds the launch
  // count from which the prompt was put off (-1: never again).
  VelGlobals::launchCounter = StoredSettings::GetInt("counter");
  VelGlobals::rateCounter = StoredSettings::GetInt("RateCounter");
  if (VelGlobals::rateCounter < 0) return;
  if (VelGlobals::launchCounter < VelGlobals::rateCounter + kFirstRateLaunch) return;
  if (!m_RateGame) return;
  ShowScreen(m_RateGame.get());
}

void Menu2D::SetMenuState(int32_t state) {
  menuState = state;
  if (state == 0) BottomBanner(true);
  if (state == 3) BottomBanner(false);
}

void Menu2D::ShowScreen(UiElement* screen) {
  if (!screen) return;
  screen->StopAllRoutines();
  screen->sceneObject()->SetActive(true);
  MarkScreen(screen, true);
  clickableTimer = Now();
  clickable = false;
  if (screen == m_Score.get()) {
    // The play writes the best score of its runs under "Best"; the board shows that one.
    Sys::SaveCoin(StoredSettings::GetInt("Best"));
    if (btnSend) btnSend->interactable = VelGlobals::lastSendedScore < VelGlobals::bestScore;
  }
  screen->StartRoutine(screen->CanvasGroupAlpha(1, kTransition));
  SlideChildren(*screen, true);
}

void Menu2D::HideScreen(UiElement* screen) {
  if (screen) {
    screen->StopAllRoutines();
    MarkScreen(screen, false);
    screen->StartRoutine(screen->CanvasGroupAlpha(0, kTransition));
    clickableTimer = Now();
    clickable = false;
    SlideChildren(*screen, false);
    screen->StartRoutine(screen->DisableDelay(kTransition));
  }
  const bool popUp = screen == m_Score.get() || screen == m_MoreGame.get() ||
                     screen == m_Quit.get() || screen == m_RateGame.get();
  if (popUp) menuState = 0;
}

void Menu2D::ShowScore() {
  ShowScreen(m_Score.get());
  GetScoresDataUI(u"alltime");
  SetMenuState(3);
}

void Menu2D::HideScore() {
  HideScreen(m_Score.get());
}

void Menu2D::ShowQuitConfirm() {
  ShowScreen(m_Quit.get());
  menuState = 1;
}

void Menu2D::Quit() {
  sceneObject()->engine().Service<Application>().Quit();
}

void Menu2D::ShowMoreGame() {
  StoreView::MoreGame();
}

void Menu2D::ShowKeyboard() {
  Keyboard* panel = keyboard.get();
  if (!panel) {
    Log::Warning(kModule, "the menu has no keyboard");
    return;
  }
  panel->sceneObject()->SetActive(true);
  MarkScreen(panel, true);
  panel->Show();
}

void Menu2D::CancelNameEntry() {
  // The name stays what it was; the board the entry started from is where the player returns.
  Keyboard::keyboardString = VelGlobals::playerName;
  if (keyboard && keyboard->sceneObject()->activeInTree()) {
    MarkScreen(keyboard.get(), false);
    keyboard->Hide();
  }
  if (menuState == 32) HideScreen(nameConfirmPanel.get());
  if (menuState == 32 || menuState == 31) menuState = 3;
}

void Menu2D::KeyboardEnter() {
  const std::u16string t = Keyboard::keyboardString;
  if (t.empty()) {
    Keyboard::keyboardString = VelGlobals::playerName;
    return;
  }
  if (menuState != 32 && menuState != 31) return;
  VelGlobals::playerName = t;
  SaveName();
  if (keyboard && keyboard->isVisible) keyboard->Hide();
  if (menuState == 31) return;
  HideScreen(nameConfirmPanel.get());
  menuState = 3;
  if (VelGlobals::ch != 0)
    ShowPostError();
  else
    StartRoutine(PostScoresData(), "PostScoresData");
}

void Menu2D::SaveName() {
  Sys::SaveName();
}

void Menu2D::UpdateBtnSend(Button* button) {
  if (!button) return;
  if (VelGlobals::lastSendedScore < VelGlobals::bestScore && VelGlobals::bestScore > 0)
    button->interactable = true;
}

void Menu2D::ShowElements(bool flag) {
  if (flag) HideScreen(m_RateGame.get());
}

void Menu2D::RateThis_Later() {
  VelGlobals::rateCounter += kRateLaterLaunches;
  StoredSettings::SetInt("RateCounter", VelGlobals::rateCounter);
}

void Menu2D::RateThis_Never() {
  StoredSettings::SetInt("RateCounter", -1);
  VelGlobals::rateCounter = -1;
}

void Menu2D::RateThis_Rate() {
  RateThis_Never();
  StoreView::RateGame();
}

bool Menu2D::canClick() const {
  return menuState == 0 && clickable;
}

bool Menu2D::CanClick() {
  Menu2D* live = Instance.get();
  return !live || live->canClick();
}

std::u16string Menu2D::GetDesc(std::u16string_view title) const {
  std::u16string desc = u"I get ";
  desc += Sys::NormalizeTextScore(ToUtf16(std::to_string(VelGlobals::bestScore)));
  desc += u" score in game '";
  desc += title;
  desc += u"'. Can you beat me?";
  return desc;
}

}  // namespace tarnel::game
