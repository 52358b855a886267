/*
 * Registers the component with its message field and button operation.
 */
#include <tarnel/game/Common/ShareScreenShot.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(ShareScreenShot, Component);
TARNEL_DESCRIBE(ShareScreenShot,
                "The share-a-screenshot control; sharing is not offered on this platform.");
TARNEL_FIELDS(ShareScreenShot, mensaje);
TARNEL_OPERATIONS(ShareScreenShot, ButtonShare);

// The co_return is what makes this body a coroutine; without it there would be no Routine to
// return.
Routine ShareScreenShot::ShareScreenshot() {
  co_return;
}

}  // namespace tarnel::game
