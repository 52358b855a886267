#include <tarnel/engine/ui/MeshRenderer.h>

#include <tarnel/engine/reflect/Reflect.h>

// The component's scene-data registration (its code is all in the header).
namespace tarnel {
TARNEL_COMPONENT(MeshRenderer, Component);
TARNEL_FIELDS(MeshRenderer, material);
}  // namespace tarnel
