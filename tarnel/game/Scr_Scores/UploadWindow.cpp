#include <tarnel/game/Scr_Scores/UploadWindow.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(UploadWindow, Component);
TARNEL_FIELDS(UploadWindow, scalableObjects);

}  // namespace tarnel::game
