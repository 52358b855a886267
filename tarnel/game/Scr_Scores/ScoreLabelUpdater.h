#pragma once

#include <cstdint>

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// The label of the player's best score, with its digits grouped in threes. It changes only
// when the best score does, so a best score of 0 leaves the scene's text alone.
class ScoreLabelUpdater : public Component {
 protected:
  void OnFrame() override;

 private:
  int32_t labelScore = 0;
};

}  // namespace tarnel::game
