#include <tarnel/engine/ui/PointerHooks.h>

#include <tarnel/engine/reflect/Reflect.h>

// The component's scene-data registration (its code is all in the header).
namespace tarnel {
TARNEL_COMPONENT(PointerHooks, Component);
TARNEL_DESCRIBE(
    PointerHooks,
    "Raw pointer down, up and click events for scene controls that act on press and release.");
TARNEL_FIELDS(PointerHooks, onPointerDown, onPointerUp, onPointerClick);
}  // namespace tarnel
