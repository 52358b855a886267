/*
 * Draws a green line from this object to its parent in each frame while debug drawing is enabled,
 * and changes nothing in the scene.
 */
#include <tarnel/game/Common/Button2DVector.h>

#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/DebugDraw.h>

namespace tarnel::game {

TARNEL_COMPONENT(Button2DVector, Component);
TARNEL_DESCRIBE(Button2DVector,
                "The direction marker a Button2D slides along; drawn only in debug drawing.");

void Button2DVector::OnFrame() {
  Transform* parent = transform()->parent();
  // A root object has no second end for the line.
  if (!parent) return;
  DebugDraw& debug = DebugDraw::Get();
  if (!debug.enabled()) return;
  debug.DrawLine(transform()->position(), parent->position(), Color{0, 1, 0, 1});
}

}  // namespace tarnel::game
