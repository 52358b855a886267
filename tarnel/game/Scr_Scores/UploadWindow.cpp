/*
 * Registers the window's marker component and exposes its scalableObjects list as a field, adding
 * no code that runs per frame.
 */
#include <tarnel/game/Scr_Scores/UploadWindow.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(UploadWindow, Component);
TARNEL_DESCRIBE(UploadWindow,
                "Marks the score board's upload window, which the main menu works on.");
TARNEL_FIELDS(UploadWindow, scalableObjects);

}  // namespace tarnel::game
