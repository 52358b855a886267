#pragma once

namespace tarnel::game {

// What the player answered in one of the in-scene dialogs.
enum class AndroidDialogResult { YES = 0, NO = 1, RATED = 2, REMIND = 3, DECLINED = 4, CLOSED = 5 };

}  // namespace tarnel::game
