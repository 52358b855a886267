#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>

namespace tarnel {

namespace fsm {
struct Variable;
}

// Moves its object across its canvas at `velocity` (units per second of game time), times the
// float global `scaleBy` when one is named (the pace of a whole run from one variable), and
// sways it sideways by `swayWidth` either way every `swayPeriod` seconds. The sway and the
// time count from when the object is switched on. With `leaveBelow` set (non-zero
// `leaveBelowY` below it), the object switches itself off once its y is lower: back to its
// pool.
class Drift : public Component {
 public:
  Vector2 velocity{0, -300};
  std::string scaleBy;
  float swayWidth = 0;
  float swayPeriod = 2;
  bool leaveBelow = false;
  float leaveBelowY = -1000;

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  const fsm::Variable* m_scale = nullptr;
  float m_baseX = 0;
  float m_age = 0;
};

}  // namespace tarnel
