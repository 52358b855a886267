#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel {

// A part of the touch screen that leans the game while a finger is on it: bind a
// PointerHooks' onPointerDown to Lean(-1) (or 1) and its onPointerUp to Lean(0). The lean
// goes to the input service (InputService::touchLean), where steering reads it with the
// device's tilt and the keys. A pad switched off lets go of its lean.
class TiltPad : public Component {
 public:
  void Lean(float lean);

 protected:
  void OnDeactivate() override;

 private:
  bool m_leaning = false;
};

}  // namespace tarnel
