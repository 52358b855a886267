#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Blinks the image on its object on game time: alpha 0.6 while the game time modulo 0.8 s lies
// strictly between 0.2 and 0.6, else 0 (colour kept). It stands still while the game is paused.
class TextCaret : public Component {
 protected:
  void OnFrame() override;
};

}  // namespace tarnel::game
