#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel {

// Stacks the active children of its object top to bottom, `spacing` units apart, so that a
// child switched off leaves no hole: the ones below move up. Only the vertical place of each
// child changes (its anchored y); sizes, anchors and horizontal places stay as the scene gave
// them. Inactive children keep their place and take no room.
//
// `alignment` places the stack in this object's rectangle: Top starts it `padding` below the
// top edge, Middle centres it. Runs in the late phase of every frame, after the frame steps
// and routines, so a child switched on or off during frame N is in its place when frame N is
// drawn.
class ColumnLayout : public Component {
 public:
  enum class Alignment { Top, Middle };

  float spacing = 0;
  float padding = 0;
  Alignment alignment = Alignment::Top;

  // Places the children now (the late phase calls it).
  void SetLayoutNow();

 protected:
  void OnLateFrame() override { SetLayoutNow(); }
};

}  // namespace tarnel
