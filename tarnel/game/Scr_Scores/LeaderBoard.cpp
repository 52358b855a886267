/*
 * Registers the score board component and its items field with reflection; no method is defined
 * here.
 */
#include <tarnel/game/Scr_Scores/LeaderBoard.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(LeaderBoard, Component);
TARNEL_DESCRIBE(LeaderBoard,
                "The rows of the score board, top row first, which the main menu fills.");
TARNEL_FIELDS(LeaderBoard, items);

}  // namespace tarnel::game
