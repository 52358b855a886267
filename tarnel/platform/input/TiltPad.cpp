/*
 * Passes a pad's lean on to the input service, clamped to -1 to 1, and remembers whether it was
 * non-zero.
 */
#include <tarnel/platform/input/TiltPad.h>

#include <algorithm>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/input/InputService.h>

namespace tarnel {

TARNEL_COMPONENT(TiltPad, Component);
TARNEL_DESCRIBE(TiltPad, "A touch area that leans the game (Lean) while a finger is on it.");
TARNEL_OPERATIONS(TiltPad, Lean);

void TiltPad::Lean(float lean) {
  m_leaning = lean != 0;
  sceneObject()->engine().Service<InputService>().SetTouchLean(std::clamp(lean, -1.0f, 1.0f));
}

void TiltPad::OnDeactivate() {
  // A pad that is not leaning leaves the shared value alone, since another pad may have set it.
  if (m_leaning) Lean(0);
}

}  // namespace tarnel
