/*
 * Holds one boolean and keeps a check mark's enabled state equal to it. Clicks and SetIsOn meet in
 * one path that also tells the listeners; the silent setter shares just the check mark step.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Toggle.h>

#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

void Toggle::SetIsOn(bool value) {
  if (value == m_isOn) return;
  // The value and the mark are updated before the listeners run, so a listener sees the new state
  // and setting the same value again ends at the test above.
  m_isOn = value;
  ShowCheckMark();
  onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  m_isOn = value;
  ShowCheckMark();
}

void Toggle::OnPointerClick() {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::OnCreate() {
  Control::OnCreate();
  ShowCheckMark();
}

void Toggle::ShowCheckMark() const {
  if (Drawable* mark = checkMark.get()) mark->SetEnabled(m_isOn);
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Toggle, Control);
TARNEL_DESCRIBE(Toggle,
                "An on/off control: a click flips it, `onValueChanged` gets the new value.");
TARNEL_FIELDS(Toggle, checkMark, onValueChanged);
TARNEL_PROPERTY(Toggle, isOn, isOn, SetIsOn);
TARNEL_OPERATIONS(Toggle, SetIsOn, SetIsOnWithoutNotify);
}  // namespace tarnel
