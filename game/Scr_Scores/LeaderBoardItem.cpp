#include "game/Scr_Scores/LeaderBoardItem.h"

#include "engine/reflect/Reflect.h"

TARNEL_COMPONENT(LeaderBoardItem, tarnel::Component);
TARNEL_FIELDS(LeaderBoardItem, Name, Score);
