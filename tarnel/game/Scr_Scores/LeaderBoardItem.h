#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/Text.h>

namespace tarnel::game {

// One row of the score board: its name and score cells, set in scene data. The score board
// download and clearing write their texts; the row itself has no behaviour.
class LeaderBoardItem : public Component {
 public:
  Ref<Text> Name;
  Ref<Text> Score;
};

}  // namespace tarnel::game
