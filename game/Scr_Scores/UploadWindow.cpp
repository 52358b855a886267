#include "game/Scr_Scores/UploadWindow.h"

#include "engine/reflect/Reflect.h"

TARNEL_COMPONENT(UploadWindow, tarnel::Component);
TARNEL_FIELDS(UploadWindow, scalableObjects);
