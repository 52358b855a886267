#pragma once

#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/Selectable.h>
#include <tarnel/engine/ui/UiEvent.h>

namespace tarnel {

class Graphic;

// An on/off control. A click flips it. `graphic` (the check mark) is enabled exactly while
// the toggle is on. SetIsOn raises `onValueChanged` with the new value when the value changes;
// SetIsOnWithoutNotify changes it (and the check mark) silently, for code that mirrors a
// stored choice without acting on it.
class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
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
