#include <tarnel/engine/ui/EventTrigger.h>

#include <tarnel/engine/reflect/Reflect.h>

// The component's scene-data registration (its code is all in the header).
namespace tarnel {
TARNEL_COMPONENT(EventTrigger, Component);
TARNEL_FIELDS(EventTrigger, onPointerDown, onPointerUp, onPointerClick);
}  // namespace tarnel
