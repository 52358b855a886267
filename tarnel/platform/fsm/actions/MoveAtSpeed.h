#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Moves the `target` scene object (nothing named: the machine's own object) at `velocity`
// units per second of game time, every frame of its state: a rectangle's anchored position by
// x and y, any other object's local position. With `seconds` above zero it stops after that
// long, sends `finishEvent` and finishes; else it moves until the state is left.
class MoveAtSpeed : public Action {
 public:
  MoveAtSpeed() { Reset(); }

  ObjectParam target;
  Param<Vector3> velocity;
  Param<float> seconds;
  EventRef finishEvent;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void Move(float dt);
  Ref<SceneObject> m_moved;
  double m_left = 0;  // seconds still to move; below zero: no end
};

}  // namespace tarnel::fsm
