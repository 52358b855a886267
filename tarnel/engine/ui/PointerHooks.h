#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/ui/UiEvent.h>

namespace tarnel {

// Raw pointer events for scene controls that act on press and release rather than on a click
// (a key that repeats while held). The UI service sends them to the first object, from the
// pressed drawable upwards, that carries a control or pointer hooks. Like a control, hooks
// below a non-interactable canvas group, or on an object whose control is not interactable,
// receives nothing. `onPointerUp` always follows an `onPointerDown`, wherever the pointer
// was released; `onPointerClick` only when it was released over the same object.
class PointerHooks : public Component {
 public:
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  UiEvent<> onPointerClick;
};

}  // namespace tarnel
