#include <tarnel/platform/fsm/actions/WaitTime.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(WaitTime, Action);
TARNEL_DESCRIBE(WaitTime,
                "Waits some seconds of game or real time, then sends `finishEvent` and finishes.");
TARNEL_FIELDS(WaitTime, seconds, realTime, finishEvent);

void WaitTime::Reset() {
  seconds = 1.0f;
  realTime = false;
  finishEvent = {};
}

void WaitTime::Bind(Binder& b) {
  b.Bind(seconds, "seconds");
  b.Bind(finishEvent);
}

double WaitTime::Now() const {
  const TimeState& t = engine().time();
  return realTime ? t.realTimeSinceStartUp : t.time;
}

void WaitTime::OnEnter() {
  m_until = Now() + seconds.Get();
  if (seconds.Get() <= 0) {
    Finish();
    SendEvent(finishEvent);
  }
}

void WaitTime::OnUpdate() {
  // The clocks are doubles and the frame step a fraction; a hair of tolerance keeps a wait of
  // exactly N frames from taking N + 1.
  if (Now() + 1e-9 < m_until) return;
  Finish();
  SendEvent(finishEvent);
}

}  // namespace tarnel::fsm
