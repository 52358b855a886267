#include <tarnel/game/Scr_Scores/LeaderBoard.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(LeaderBoard, Component);
TARNEL_FIELDS(LeaderBoard, items);

}  // namespace tarnel::game
