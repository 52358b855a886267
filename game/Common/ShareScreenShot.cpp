/*
 * Supplies a routine that completes without suspending or doing work.
 */
#include "game/Common/ShareScreenShot.h"

tarnel::Routine ShareScreenShot::ShareScreenshot() {
  co_return;
}
