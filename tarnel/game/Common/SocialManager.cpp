/*
 * Registers the component and three of its operations for reflection; their bodies in the header
 * are empty.
 */
#include <tarnel/game/Common/SocialManager.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(SocialManager, Component);
TARNEL_DESCRIBE(
    SocialManager,
    "The platform's game service (scores, store page); does nothing on these platforms.");
TARNEL_OPERATIONS(SocialManager, SubmitScore, ShowLeaderBoard, OpenAppStore);

}  // namespace tarnel::game
