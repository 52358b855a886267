#include <tarnel/game/Common/SocialManager.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(SocialManager, Component);
TARNEL_OPERATIONS(SocialManager, SubmitScore, ShowLeaderBoard, OpenAppStore);

}  // namespace tarnel::game
