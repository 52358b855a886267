// The keys of platform/input by name, for the key actions (no component of the input package
// registers them).

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/input/KeyCode.h>

namespace tarnel {

TARNEL_ENUM(KeyCode, None, Backspace, Tab, Return, Escape, Space, Alpha0, Alpha1, Alpha2, Alpha3,
            Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A, B, C, D, E, F, G, H, I, J, K, L, M,
            N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Delete, UpArrow, DownArrow, RightArrow,
            LeftArrow, RightShift, LeftShift);

}  // namespace tarnel
