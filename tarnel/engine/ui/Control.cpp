/*
 * Tracks whether a control is held and turns that, together with its interactability, into a tint
 * on the target drawable. Pointer events only set the pressed flag; the colour follows at the next
 * refresh, on activation or in the late phase. Deactivation clears both.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Control.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

bool Control::IsInteractable() const {
  return interactable && isLive() && CanvasGroup::AllowInteraction(*sceneObject());
}

RectTransform* Control::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Control::OnPointerDown() {
  m_pressed = true;
}

void Control::OnPointerUp() {
  m_pressed = false;
}

void Control::OnCreate() {
  if (!dynamic_cast<RectTransform*>(transform())) sceneObject()->AddComponent<RectTransform>();
  // A target already set is kept; only an empty one defaults to the drawable on this object.
  if (!targetDrawable) targetDrawable = GetComponent<Drawable>();
}

void Control::OnActivate() {
  RefreshTint();
}

void Control::OnLateFrame() {
  RefreshTint();
}

void Control::RefreshTint() {
  if (!IsInteractable()) {
    // Forgets the press, so a control made interactable again shows its normal colour rather than
    // the pressed one.
    m_pressed = false;
    ApplyTint(disabledColor);
  } else {
    ApplyTint(m_pressed ? pressedColor : normalColor);
  }
}

void Control::OnDeactivate() {
  m_pressed = false;
  // White is the neutral factor, so the drawable returns to its own colour while the control is
  // off.
  ApplyTint({1, 1, 1, 1});
}

void Control::ApplyTint(Color tint) const {
  if (Drawable* g = targetDrawable.get()) g->m_stateTint = tint;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Control, Component);
TARNEL_DESCRIBE(
    Control,
    "Base of the controls: takes the pointer while interactable and tints its drawable by state.");
TARNEL_FIELDS(Control, interactable, targetDrawable, normalColor, pressedColor, disabledColor);
}  // namespace tarnel
