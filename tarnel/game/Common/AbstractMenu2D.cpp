/*
 * Runs the screen changes of a menu and the pause in clicking that follows each one. Showing or
 * hiding a screen cancels its running routines, starts a fade, restarts the throttle and passes
 * the change on to the child elements and buttons. Update reopens clicking once the delay has
 * passed, so a subclass that replaces it must still call it.
 */
#include <tarnel/game/Common/AbstractMenu2D.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/game/Common/Button2D.h>
#include <tarnel/game/Common/UiElement.h>
#include <tarnel/game/PluginsExt/StoreView.h>

namespace tarnel::game {

TARNEL_ENUM(AbstractMenu2D::EAncher, BottomLeft, BottomRight, TopLeft, TopRight, Center);
TARNEL_COMPONENT(AbstractMenu2D, Component);
TARNEL_DESCRIBE(AbstractMenu2D,
                "Base of the menus: shows and hides screens, with a click throttle between them.");
TARNEL_FIELDS(AbstractMenu2D, menuState);
TARNEL_OPERATIONS(AbstractMenu2D, SetMenuState, ShowScreen, HideScreen, Quit, MoreGame, RateGame);

namespace {

// Longer than kTransition, so clicks stay off until the fade's time is over.
constexpr float kClickDelay = 0.3f;
constexpr float kTransition = 0.25f;

float Now() {
  return Time::realTimeSinceStartUp();
}

// Looks at direct children only. A child with both components is driven through its UiElement, and
// one with neither is skipped.
void ForEachChild(UiElement& scr, bool show) {
  SceneObject* object = scr.sceneObject();
  for (int i = 0; i < object->childCount(); ++i) {
    SceneObject* child = object->GetChild(i);
    if (auto* element = child->GetComponent<UiElement>()) {
      show ? element->Show() : element->Hide();
    } else if (auto* button = child->GetComponent<Button2D>()) {
      show ? button->Show() : button->Hide();
    }
  }
}

}  // namespace

AbstractMenu2D::~AbstractMenu2D() = default;

void AbstractMenu2D::Update() {
  // A screen change at 10.0 s makes the menu clickable in the first frame after 10.3 s.
  if (Now() > clickableTimer + kClickDelay) clickable = true;
}

void AbstractMenu2D::ShowScreen(UiElement* scr) {
  if (!scr) return;
  scr->StopAllRoutines();
  // A finished hide leaves the object inactive, so it is switched on before the fade and the
  // children start.
  scr->sceneObject()->SetActive(true);
  clickableTimer = Now();
  clickable = false;
  scr->StartRoutine(scr->CanvasGroupAlpha(1, kTransition));
  ForEachChild(*scr, true);
}

void AbstractMenu2D::HideScreen(UiElement* scr) {
  if (!scr) return;
  scr->StopAllRoutines();
  scr->StartRoutine(scr->CanvasGroupAlpha(0, kTransition));
  clickableTimer = Now();
  clickable = false;
  ForEachChild(*scr, false);
  // Waits as long as the fade, so the screen is not switched off while still visible.
  scr->StartRoutine(scr->DisableDelay(kTransition));
  // Reset at once, not after the fade: a caller that moves on to another state must set it after
  // this call.
  menuState = 0;
}

void AbstractMenu2D::Quit() {
  sceneObject()->engine().Service<Application>().Quit();
}

void AbstractMenu2D::MoreGame() {
  StoreView::MoreGame();
}

void AbstractMenu2D::RateGame() {
  StoreView::RateGame();
}

// The name is taken by value because the routine still needs it after the wait, when a caller's
// string may be gone.
Routine AbstractMenu2D::LoadLevel(std::string levelname, int32_t levelIndex) {
  co_await NextFrame();
  auto& application = Engine::Current().Service<Application>();
  if (levelname.empty())
    application.LoadLevel(levelIndex);
  else
    application.LoadLevel(levelname);
}

Rect AbstractMenu2D::CalScreenArea(const RectTransform& btn, EAncher ancher, bool isLandScape,
                                   bool includeEdge) {
  const Engine& engine = Engine::Current();
  const auto W = static_cast<float>(engine.screenWidth());
  const auto H = static_cast<float>(engine.screenHeight());
  // Width alone sets the scale, for both axes. In portrait at 1440 x 2560, k is 2: a BottomRight
  // button at (-100, 50) sized 80 x 40 has its centre at (1240, 100) and yields {1160, 60, 160,
  // 80}.
  const float k = W / (isLandScape ? 1280.0f : 720.0f);
  const Vector2 anchored = btn.anchoredPosition();
  const Vector2 size = btn.sizeDelta();
  float x = k * anchored.x;
  float y = k * anchored.y;
  const float w = k * size.x;
  const float h = k * size.y;
  switch (ancher) {
    case EAncher::BottomLeft:
      break;
    case EAncher::BottomRight:
      x += W;
      break;
    case EAncher::TopLeft:
      y += H;
      break;
    case EAncher::TopRight:
      x += W;
      y += H;
      break;
    case EAncher::Center:
      x += W / 2;
      y += H / 2;
      break;
  }
  x -= w / 2;
  y -= h / 2;
  // x + w is the right edge, which becomes the width once the left side moves to 0; H - y reaches
  // up to the top.
  if (ancher == EAncher::TopLeft && includeEdge) return {0, y, x + w, H - y};
  return {x, y, w, h};
}

}  // namespace tarnel::game
