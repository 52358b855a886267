#pragma once

#include <functional>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

// Drives an engine without a window: every frame advances the virtual clock by a fixed step,
// so runs are exact and repeatable (tests, CI, scripted play).
class HeadlessHost {
 public:
  explicit HeadlessHost(EngineOptions options = {}, double fixedStep = 1.0 / 60.0);

  Engine& engine() { return m_engine; }
  double fixedStep() const { return m_step; }

  void Step();  // one frame
  void StepFrames(int frames);
  // Steps until at least `seconds` of real time have passed.
  void RunFor(double seconds);
  // Steps until `done` holds (checked after each frame) or `maxSeconds` of real time passed.
  // Returns whether `done` held.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);

 private:
  Engine m_engine;
  double m_step;
};

}  // namespace tarnel
