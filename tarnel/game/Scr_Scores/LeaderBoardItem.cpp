#include <tarnel/game/Scr_Scores/LeaderBoardItem.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(LeaderBoardItem, Component);
TARNEL_FIELDS(LeaderBoardItem, Name, Score);

}  // namespace tarnel::game
