#include <tarnel/game/Common/SocialManager.h>

#include <tarnel/engine/reflect/Reflect.h>

TARNEL_COMPONENT(SocialManager, tarnel::Component);
TARNEL_OPERATIONS(SocialManager, SubmitScore, ShowLeaderBoard, OpenAppStore);
