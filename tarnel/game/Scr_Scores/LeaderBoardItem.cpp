#include <tarnel/game/Scr_Scores/LeaderBoardItem.h>

#include <tarnel/engine/reflect/Reflect.h>

TARNEL_COMPONENT(LeaderBoardItem, tarnel::Component);
TARNEL_FIELDS(LeaderBoardItem, Name, Score);
