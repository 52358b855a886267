#include <tarnel/engine/ui/RectClip.h>

#include <tarnel/engine/reflect/Reflect.h>

// The component's scene-data registration (its code is all in the header).
namespace tarnel {
TARNEL_COMPONENT(RectClip, Component);
}  // namespace tarnel
