#include <tarnel/engine/ui/RectClip.h>

#include <tarnel/engine/reflect/Reflect.h>

// The component's scene-data registration (its code is all in the header).
namespace tarnel {
TARNEL_COMPONENT(RectClip, Component);
TARNEL_DESCRIBE(
    RectClip,
    "Clips drawing and pointer hits below its object to its rectangle (a scroll view's viewport).");
}  // namespace tarnel
