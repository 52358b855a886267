#pragma once

#include <cstdint>

#include <tarnel/engine/core/Math.h>
#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Shakes `target` (a screen's root, a panel) about its place: a random offset of up to
// `amplitude` units each frame, dying away over `time` seconds of real time, then puts it back
// and finishes (also when the state is left early).
class Shake : public Action {
 public:
  Shake() { Reset(); }

  ObjectParam target;
  Param<float> amplitude;
  Param<float> time;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void PutBack();
  Ref<SceneObject> m_shaken;
  Vector3 m_home;
  double m_start = 0;
  uint32_t m_state = 0x9e3779b9u;
};

}  // namespace tarnel::fsm
