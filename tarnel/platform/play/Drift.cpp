/*
 * Moves an object by adding up its velocity over game time. OnActivate resets the age, looks up
 * the pace variable and records the starting x. OnFrame steps on from that x, so the object must
 * be placed before it is switched on.
 */
#include <tarnel/platform/play/Drift.h>

#include <cmath>
#include <numbers>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/platform/fsm/MachineService.h>
#include <tarnel/platform/fsm/Variable.h>

namespace tarnel {

TARNEL_COMPONENT(Drift, Component);
TARNEL_DESCRIBE(Drift,
                "Moves the object at a velocity scaled by a global, swaying; leaves below a line.");
TARNEL_FIELDS(Drift, velocity, scaleBy, swayWidth, swayPeriod, leaveBelow, leaveBelowY);

void Drift::OnActivate() {
  m_age = 0;
  m_scale = nullptr;
  if (!scaleBy.empty()) {
    const fsm::Variable* found =
        sceneObject()->engine().Service<fsm::MachineService>().globals().Find(scaleBy);
    if (found && found->type == fsm::VariableType::Float) m_scale = found;
  }
  if (auto* rt = sceneObject()->GetComponent<RectTransform>()) m_baseX = rt->anchoredPosition().x;
}

void Drift::OnFrame() {
  const float dt = sceneObject()->engine().time().deltaTime;
  if (dt <= 0) return;
  auto* rt = sceneObject()->GetComponent<RectTransform>();
  if (!rt) return;
  // A missing global, or one that is not a float, leaves the pace at 1. The value is read each
  // frame, so a change takes effect at once.
  const float pace = m_scale ? m_scale->floatValue : 1.0f;
  m_age += dt;
  m_baseX += velocity.x * pace * dt;
  Vector2 at = rt->anchoredPosition();
  at.y += velocity.y * pace * dt;
  // m_baseX leaves the sway out, which would otherwise add up frame after frame. With width 20 and
  // period 2, an age of 0.5 gives sin(pi / 2), so x is the base plus 20.
  at.x = m_baseX;
  if (swayWidth != 0 && swayPeriod > 0)
    at.x += swayWidth * std::sin(m_age / swayPeriod * 2 * std::numbers::pi_v<float>);
  rt->SetAnchoredPosition(at);
  if (leaveBelow && at.y < leaveBelowY) sceneObject()->SetActive(false);
}

}  // namespace tarnel
