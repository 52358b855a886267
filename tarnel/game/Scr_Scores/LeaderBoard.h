#pragma once

#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/game/Scr_Scores/LeaderBoardItem.h>

namespace tarnel::game {

// The rows of the score board, top row first, set in scene data. The main menu fills and
// clears them; a row that is gone reads as null and is skipped.
class LeaderBoard : public Component {
 public:
  std::vector<Ref<LeaderBoardItem>> items;
};

}  // namespace tarnel::game
