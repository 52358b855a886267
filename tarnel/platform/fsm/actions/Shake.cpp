/*
 * Throws an object about the place it had on entry, by random x and y offsets that shrink to
 * nothing. It runs on real time, not game time. PutBack restores the place at the end of the shake
 * or when the state is left, whichever comes first.
 */
#include <tarnel/platform/fsm/actions/Shake.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(Shake, Action);
TARNEL_DESCRIBE(Shake, "Shakes an object about its place, dying away over some seconds.");
TARNEL_FIELDS(Shake, target, amplitude, time);

void Shake::Reset() {
  target = {};
  amplitude = 16.0f;
  time = 0.35f;
}

void Shake::Bind(Binder& b) {
  b.Bind(target, "target");
  b.Bind(amplitude, "amplitude");
  b.Bind(time, "time");
}

void Shake::OnEnter() {
  SceneObject* object = SceneObjectOf(target, owner());
  if (!object) return Fail("nothing to shake");
  m_shaken = object;
  m_home = object->transform()->localPosition;
  m_start = engine().time().realTimeSinceStartUp;
  OnUpdate();
}

void Shake::OnUpdate() {
  if (!m_shaken) return Finish();
  const float length = time.Get();
  const float t = static_cast<float>(engine().time().realTimeSinceStartUp - m_start);
  // The test for a zero length also guards the division by `length` below.
  if (length <= 0 || t >= length) {
    PutBack();
    return Finish();
  }
  // An xorshift generator: `m_state` must not be zero, as zero would stay zero.
  auto next = [&] {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1;  // -1..1
  };
  // With amplitude 16 and time 0.35, the reach is 8 after 0.175 seconds.
  const float reach = amplitude.Get() * (1 - t / length);
  m_shaken->transform()->localPosition = {m_home.x + next() * reach, m_home.y + next() * reach,
                                          m_home.z};
}

void Shake::OnExit() {
  PutBack();
}

void Shake::PutBack() {
  if (m_shaken) m_shaken->transform()->localPosition = m_home;
  // Cleared so that OnExit after a finished shake does not move the object again.
  m_shaken = nullptr;
}

}  // namespace tarnel::fsm
