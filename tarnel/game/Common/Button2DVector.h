#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// The direction marker a Button2D points at. Every frame it draws a green line from itself to
// its parent in the engine's debug drawing (shown only while debug drawing is on), so the
// directions can be checked in a development view. It has no other effect.
class Button2DVector : public Component {
 protected:
  void OnFrame() override;
};

}  // namespace tarnel::game
