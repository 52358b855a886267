#pragma once

#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/Control.h>
#include <tarnel/engine/ui/UiEvent.h>

namespace tarnel {

class Drawable;

// An on/off control. A click flips it. `checkMark` is enabled exactly while
// the toggle is on. SetIsOn raises `onValueChanged` with the new value when the value changes;
// SetIsOnWithoutNotify changes it (and the check mark) silently, for code that mirrors a
// stored choice without acting on it.
class Toggle : public Control {
 public:
  Ref<Drawable> checkMark;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return m_isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnPointerClick() override;

 protected:
  void OnCreate() override;

 private:
  void ShowCheckMark() const;
  bool m_isOn = true;
};

}  // namespace tarnel
