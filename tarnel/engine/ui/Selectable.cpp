/*
 * Shows a control's state by tinting its target graphic. Pointer calls just set a flag;
 * RefreshTint, run on enable and in the late frame, combines that flag with IsInteractable and
 * stores the resulting colour in the graphic's m_stateTint. Disabling puts the tint back to white.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Selectable.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Graphic.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowInteraction(*sceneObject());
}

RectTransform* Selectable::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Selectable::OnPointerDown() {
  m_pressed = true;
}

void Selectable::OnPointerUp() {
  m_pressed = false;
}

void Selectable::OnCreate() {
  if (!dynamic_cast<RectTransform*>(transform())) sceneObject()->AddComponent<RectTransform>();
  // A graphic that is already set is kept; otherwise one is looked up with GetComponent, and
  // ApplyTint does nothing if that gives null.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  RefreshTint();
}

void Selectable::OnLateFrame() {
  RefreshTint();
}

void Selectable::RefreshTint() {
  if (!IsInteractable()) {
    // Dropping the press here keeps a control blocked in mid-press from looking pressed once it is
    // interactable again.
    m_pressed = false;
    ApplyTint(disabledColor);
  } else {
    ApplyTint(m_pressed ? pressedColor : normalColor);
  }
}

void Selectable::OnDisable() {
  m_pressed = false;
  ApplyTint({1, 1, 1, 1});
}

void Selectable::ApplyTint(Color tint) const {
  if (Graphic* g = targetGraphic.get()) g->m_stateTint = tint;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Selectable, Component);
TARNEL_FIELDS(Selectable, interactable, targetGraphic, normalColor, pressedColor, disabledColor);
}  // namespace tarnel
