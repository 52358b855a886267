// Enums of other platform packages that the actions take as fields: the keys (platform/input)
// and the easing curves (platform/tween), by name.

#include "engine/reflect/Reflect.h"
#include "platform/input/KeyCode.h"
#include "platform/tween/Ease.h"

namespace tarnel {

TARNEL_ENUM(KeyCode, None, Backspace, Tab, Return, Escape, Space, Alpha0, Alpha1, Alpha2, Alpha3,
            Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A, B, C, D, E, F, G, H, I, J, K, L, M,
            N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Delete, UpArrow, DownArrow, RightArrow,
            LeftArrow, RightShift, LeftShift);
TARNEL_ENUM(EaseType, Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInCubic, EaseOutCubic,
            EaseInOutCubic, EaseInSine, EaseOutSine, EaseInOutSine, EaseInExpo, EaseOutExpo,
            EaseInOutExpo);

}  // namespace tarnel
