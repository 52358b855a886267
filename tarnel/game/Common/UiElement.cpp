/*
 * Slides a UI element between its rest position and a point 200 units out, and runs timed fades
 * and switch-offs as routines. Init records the rest position; Show and Hide set the two ends of
 * the path and the start time, and OnFrame interpolates between them until the time is up. Both
 * share these fields, so a later call replaces a slide still under way. The routines keep their
 * own timing and recheck their references after each wait.
 */
#include <tarnel/game/Common/UiElement.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>

namespace tarnel::game {

TARNEL_COMPONENT(UiElement, Component);
TARNEL_DESCRIBE(UiElement,
                "An animated panel or label of a menu screen: slides and fades in and out.");
TARNEL_FIELDS(UiElement, uiImage, uiText, vector);
TARNEL_OPERATIONS(UiElement, Init, Show, Hide, DisableDelayUI);

namespace {

constexpr float kSlideDistance = 200;
// A slide covers its path in 1 / 4 s.
constexpr float kSlideSpeed = 4;

float Now() {
  return Time::realTimeSinceStartUp();
}

}  // namespace

void UiElement::Init() {
  // A second run could take a position in the middle of a slide as the rest position.
  if (init) return;
  init = true;
  selfTransform = dynamic_cast<RectTransform*>(transform());
  const Vector2 rest = selfTransform ? selfTransform->anchoredPosition() : Vector2{};
  startPosition = Vector3(rest.x, rest.y, 0);
  targetPos = startPosition;
}

Vector2 UiElement::MarkerDirection() const {
  if (!vector) return {};
  const Vector2 p = vector->anchoredPosition();
  const float length = p.magnitude();
  // The threshold avoids dividing by a length near zero. A marker at (30, 40) has length 50 and
  // gives (0.6, 0.8), hence a slide offset of (120, 160).
  return length > 0.00001f ? p / length : Vector2{};
}

void UiElement::Show() {
  Init();
  action = true;
  startTimeHide = Now();
  currentPos = startPosition + Vector3(kSlideDistance * MarkerDirection());
  targetPos = startPosition;
}

void UiElement::Hide() {
  Init();
  action = true;
  startTimeHide = Now();
  // Starting from the present position lets a hide interrupt a show without a jump; Show starts
  // from the outer point instead.
  const Vector2 here = selfTransform ? selfTransform->anchoredPosition() : startPosition.xy();
  currentPos = Vector3(here.x, here.y, 0);
  targetPos = startPosition + Vector3(kSlideDistance * MarkerDirection());
}

void UiElement::OnStart() {
  Init();
}

void UiElement::OnFrame() {
  if (!action) return;
  const float t = (Now() - startTimeHide) * kSlideSpeed;
  const float f = Clamp01(t);
  if (selfTransform) {
    // At f = 1 the target itself is placed: currentPos + (target - currentPos) can miss it by
    // a rounding step, and a finished slide must rest exactly where it was sent.
    const Vector3 p = f >= 1 ? targetPos : currentPos + (targetPos - currentPos) * f;
    selfTransform->SetAnchoredPosition(p.xy());
  }
  // Tested after the placement, so the frame that ends the slide has already put the element on
  // its target.
  if (t > 1) action = false;
}

Routine UiElement::CanvasGroupAlpha(float alpha, float delay) {
  Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
  if (!group) co_return;
  const float from = alpha < 0.5f ? 1.0f : 0.0f;
  const float to = alpha < 0.5f ? 0.0f : 1.0f;
  const float start = Now();
  for (bool finished = false; !finished;) {
    if (!group) co_return;
    const float t = delay > 0 ? (Now() - start) / delay : 1.0f;
    group->alpha = from + Clamp01(t) * (to - from);
    if (t >= 1) {
      // The ramp runs to a full 0 or 1; this last write sets the value asked for, such as 0.3.
      group->alpha = alpha;
      finished = true;
    }
    co_await NextFrame();
  }
}

Routine UiElement::DeactivateAfter(float delay, bool activateFirst) {
  Ref<SceneObject> object = sceneObject();
  if (activateFirst) object->SetActive(true);
  const float deadline = Now() + delay;
  // The flag puts one more frame between noticing the deadline and switching off. The object is
  // tested on each pass because it may be destroyed during a wait.
  for (bool finished = false;;) {
    if (!object) co_return;
    if (finished) {
      object->SetActive(false);
      co_return;
    }
    if (Now() > deadline) finished = true;
    co_await NextFrame();
  }
}

Routine UiElement::DisableDelay(float delay) {
  return DeactivateAfter(delay, false);
}

void UiElement::DisableDelayUI(float delay) {
  StartRoutine(DisableDelay(delay));
}

Routine UiElement::FreezeInput(float delay) {
  return DeactivateAfter(delay, true);
}

}  // namespace tarnel::game
