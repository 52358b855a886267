/*
 * Steps the engine by one fixed amount per frame and measures durations on the engine's own
 * real-time clock.
 */
#include <tarnel/engine/core/HeadlessHost.h>

namespace tarnel {

HeadlessHost::HeadlessHost(EngineOptions options, double fixedStep)
    : m_engine(std::move(options)), m_step(fixedStep > 0 ? fixedStep : 1.0 / 60.0) {}

void HeadlessHost::Step() {
  m_engine.Step(m_step);
}

void HeadlessHost::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void HeadlessHost::RunFor(double seconds) {
  // The millionth of a step absorbs rounding in the summed clock, which could otherwise cost an
  // extra frame.
  const double end = m_engine.time().realTimeSinceStartUp + seconds - m_step * 1e-6;
  while (m_engine.time().realTimeSinceStartUp < end) Step();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  // With maxSeconds 0 no frame runs and done is not called.
  const double end = m_engine.time().realTimeSinceStartUp + maxSeconds;
  while (m_engine.time().realTimeSinceStartUp < end) {
    Step();
    if (done()) return true;
  }
  return false;
}

}  // namespace tarnel
