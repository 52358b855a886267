#include <tarnel/engine/ui/MeshRenderer.h>

#include <tarnel/engine/reflect/Reflect.h>

// The component's scene-data registration (its code is all in the header).
namespace tarnel {
TARNEL_COMPONENT(MeshRenderer, Component);
TARNEL_DESCRIBE(
    MeshRenderer,
    "Draws the text mesh of its object with `material`, which tints it and may give its font.");
TARNEL_FIELDS(MeshRenderer, material);
}  // namespace tarnel
