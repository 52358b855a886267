#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {

class Drawable;
class RectTransform;

// Base of the controls a pointer can use (buttons, toggles, input fields).
//
// A control takes pointer events when `interactable` is set, it is active and enabled, and
// every canvas group above it is interactable. A press that lands on a control that is not
// interactable is swallowed: the controls beneath do not see it either.
// The control tints `targetDrawable` (by default the drawable on its own object) with
// `normalColor`, `pressedColor` while held, or `disabledColor` while not interactable; the
// tint is refreshed in the late phase of every frame and multiplies the drawable's own colour.
class Control : public Component {
 public:
  bool interactable = true;
  Ref<Drawable> targetDrawable;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  bool IsInteractable() const;
  RectTransform* rectTransform() const;
  bool isPressed() const { return m_pressed; }

  // Pointer events, sent by the UI service (UiService::PointerDown/Up/Click) only while the
  // control is interactable.
  virtual void OnPointerDown();
  virtual void OnPointerUp();
  virtual void OnPointerClick() {}

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnLateFrame() override;
  void OnDeactivate() override;

 private:
  void RefreshTint();
  void ApplyTint(Color tint) const;
  bool m_pressed = false;
};

}  // namespace tarnel
