#pragma once

#include <chrono>
#include <thread>

#include <tarnel/engine/core/Engine.h>

namespace tarnel::app {

// Holds each frame of a headless engine back until its time on the real clock has come
// (1/fps apart), so that a session that watches its files lasts as long as its game time and a
// person can edit while it runs. The game's own clock still advances its fixed step per frame;
// a frame that ran late does not make the next ones hurry.
class RealTimePace {
 public:
  RealTimePace(Engine& engine, double fps)
      : m_step(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))),
        m_next(Clock::now() + m_step) {
    engine.AddFrameHook(FramePhase::EndFrame, [this] { Wait(); });
  }
  RealTimePace(const RealTimePace&) = delete;
  RealTimePace& operator=(const RealTimePace&) = delete;

 private:
  using Clock = std::chrono::steady_clock;

  void Wait() {
    const Clock::time_point now = Clock::now();
    if (now < m_next) std::this_thread::sleep_until(m_next);
    m_next = std::max(m_next, now) + m_step;
  }

  Clock::duration m_step;
  Clock::time_point m_next;
};

}  // namespace tarnel::app
