#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// The back key of a menu scene, as a phone's: each press of Escape goes to the open screen
// drawn on top (ScreenBack::Top over the scene's roots), which decides what back means there.
// A press counts in the frame its key went down, also when it came up again before that
// frame. One per scene; with none, Escape does nothing on the menus.
class BackKey : public Component {
 protected:
  void OnFrame() override;
};

}  // namespace tarnel::game
