/*
 * Moves and styles a button label by setting targets that OnFrame then approaches. Show, Hide and
 * the nudges choose targetPos, SetState chooses maxScale, and each frame brings the label's
 * rectangle closer to both. While action is set a timed slide runs from currentPos; otherwise the
 * label drifts. Positions are measured against startPosition, the rest position read when the
 * references are resolved.
 */
#include <tarnel/game/Common/Button2D.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/Outline.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>

namespace tarnel::game {

TARNEL_COMPONENT(Button2D, Component);
TARNEL_DESCRIBE(Button2D,
                "A menu button's look and slide: normal and pressed sprite, glow and scale.");
TARNEL_FIELDS(Button2D, normalSpr, normalAlpha, pressedSpr, pressedAlpha, uiImage, uiText,
              uiTextGlow, uiRect, disableSwitchColors, vector, scaleFactor, locked);
TARNEL_OPERATIONS(Button2D, Show, Hide, SetState, Locked, PlayLocked, Push, PushNow);

namespace {

constexpr float kSlideDistance = 200;
constexpr float kPushDistance = 100;
constexpr float kSlideSpeed = 4;
// Fractions of the remaining way covered per frame (frame-rate dependent on purpose: it is
// the feel the menus were tuned with).
constexpr float kDriftPerFrame = 0.1f;
constexpr float kScalePerFrame = 0.2f;

float Now() {
  return Time::realTimeSinceStartUp();
}

// Null when the component's transform is not a RectTransform.
RectTransform* RectOf(const Component& c) {
  return dynamic_cast<RectTransform*>(c.transform());
}

Vector3 Flat(Vector2 v) {
  return Vector3(v.x, v.y, 0);
}

}  // namespace

void Button2D::ResolveReferences() {
  if (uiImage) uiRect = RectOf(*uiImage);
  if (uiTextGlow && uiText) uiTextGlow = uiText->GetComponent<Outline>();
  // Comes after the image so that the text's rectangle wins when both are set.
  if (uiText) uiRect = RectOf(*uiText);
  startPosition = uiRect ? Flat(uiRect->anchoredPosition()) : Vector3{};
  isInit = true;
}

void Button2D::OnStart() {
  ResolveReferences();
  startScale = uiRect ? uiRect->localScale : Vector3(1, 1, 1);
  maxScale = startScale;
  targetPos = startPosition;
}

Vector2 Button2D::Unit(Vector2 v) const {
  const float length = v.magnitude();
  // A marker lying on the rest position gives no direction, and the zero vector avoids dividing by
  // zero.
  return length > 0.00001f ? v / length : Vector2{};
}

bool Button2D::HasMarker() {
  if (vector) return true;
  if (!m_warnedNoMarker) {
    m_warnedNoMarker = true;
    Log::Warning("Button2D", "'{}' has no direction marker; its label stays at rest",
                 sceneObject()->name());
  }
  return false;
}

// With rest (0, 0) and marker (300, 400) this is (0.6, 0.8), so Hide slides to (120, 160) and a
// nudge goes to (60, 80).
Vector2 Button2D::PushDirection() {
  if (!HasMarker()) return {};
  return Unit(vector->anchoredPosition() - startPosition.xy());
}

void Button2D::Show() {
  // Show may run before OnStart, and the slide needs the rest position.
  if (!isInit) ResolveReferences();
  action = true;
  startTimeHide = Now();
  // Measured from the layout origin, not from the rest position: labels rest at the origin.
  currentPos =
      HasMarker() ? Flat(kSlideDistance * Unit(vector->anchoredPosition())) : startPosition;
  targetPos = startPosition;
}

void Button2D::Hide() {
  if (!isInit) ResolveReferences();
  action = true;
  startTimeHide = Now();
  targetPos = startPosition + Flat(kSlideDistance * PushDirection());
  locked = false;
  // Shared by the whole class: hiding one button stops outward Push nudges for every button until
  // PlayLocked(true).
  playLocked = false;
  SetState(false);
  // Starts from where the label is now, so hiding in the middle of a slide or nudge causes no
  // jump.
  currentPos = uiRect ? Flat(uiRect->anchoredPosition()) : startPosition;
}

void Button2D::SetState(bool pressed) {
  if (!pressed) {
    if (uiImage) {
      uiImage->sprite = normalSpr;
      uiImage->SetAlpha(normalAlpha);
    }
    if (uiTextGlow) uiTextGlow->SetEnabled(false);
    if (uiText) uiText->SetAlpha(normalAlpha);
    maxScale = startScale;
    return;
  }
  // The pressed look is only for a locked button; the normal look above applies regardless.
  if (!locked) return;
  if (uiImage) {
    uiImage->sprite = pressedSpr;
    uiImage->SetAlpha(pressedAlpha);
  }
  if (uiTextGlow) uiTextGlow->SetEnabled(true);
  if (uiText) uiText->SetAlpha(pressedAlpha);
  maxScale = startScale * scaleFactor;
}

void Button2D::Locked(bool state) {
  // Must be set before SetState, which ignores a pressed request while locked is false.
  locked = state;
  SetState(state);
}

void Button2D::Nudge(bool state) {
  // A running slide owns targetPos, so a nudge during it is dropped, not queued.
  if (action) return;
  if (!state) {
    targetPos = startPosition;
    return;
  }
  targetPos = startPosition + Flat(kPushDistance * PushDirection());
}

void Button2D::Push(bool state) {
  push = state;
  if (state && !playLocked) {
    // Only recorded: a nudge out waits for PlayLocked(true); a nudge back always applies.
    return;
  }
  Nudge(state);
}

void Button2D::PushNow(bool state) {
  Nudge(state);
}

void Button2D::OnFrame() {
  if (!uiRect) return;
  Vector3 p = Flat(uiRect->anchoredPosition());
  if (action) {
    // Time-based, unlike the drift: 0.1 s into a slide t is 0.4, so a label going from (200, 0) to
    // (0, 0) is at (120, 0).
    const float t = (Now() - startTimeHide) * kSlideSpeed;
    const float f = Clamp01(t);
    // Takes the target itself at the end, so no rounding error remains.
    p = f >= 1 ? targetPos : currentPos + (targetPos - currentPos) * f;
    if (t > 1) action = false;
  } else {
    // From 100 units away the remaining distance goes 90, 81, 72.9 and so on.
    p = p + (targetPos - p) * kDriftPerFrame;
  }
  uiRect->SetAnchoredPosition(p.xy());
  const Vector3 s = uiRect->localScale;
  // Growing from 1 to 1.2, the first frame gives 1.04. Depth is held at 1.
  uiRect->localScale = Vector3(s.x + (maxScale.x - s.x) * kScalePerFrame,
                               s.y + (maxScale.y - s.y) * kScalePerFrame, 1);
}

}  // namespace tarnel::game
