/*
 * Two readers that write a float variable on entry and on each update. ReadTilt adds up the touch
 * lean, the device tilt and the keys, then limits the sum; ReadFrameTime copies one of the
 * engine's two frame times.
 */
#include <tarnel/platform/fsm/actions/ReadTilt.h>

#include <algorithm>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/input/InputService.h>

namespace tarnel::fsm {

TARNEL_CLASS(ReadTilt, Action);
TARNEL_DESCRIBE(ReadTilt,
                "Stores the player's lean, -1 to 1: device tilt, a touch pad's lean and keys.");
TARNEL_FIELDS(ReadTilt, store, useDevice, negativeKey, negativeKeyAlt, positiveKey, positiveKeyAlt);
TARNEL_CLASS(ReadFrameTime, Action);
TARNEL_DESCRIBE(ReadFrameTime, "Stores the last frame step's seconds (game or real time).");
TARNEL_FIELDS(ReadFrameTime, store, realTime);

void ReadTilt::Reset() {
  store = {};
  useDevice = true;
  negativeKey = KeyCode::LeftArrow;
  negativeKeyAlt = KeyCode::A;
  positiveKey = KeyCode::RightArrow;
  positiveKeyAlt = KeyCode::D;
}

void ReadTilt::Bind(Binder& b) {
  b.Bind(store, "store");
  b.Bind(useDevice, "useDevice");
}

void ReadTilt::Read() {
  const InputService& input = engine().Service<InputService>();
  // KeyCode::None marks an unused key slot, so it is not asked for.
  auto held = [&](KeyCode k) { return k != KeyCode::None && input.GetKey(k); };
  float lean = input.touchLean();
  if (useDevice.Get()) lean += input.tilt();
  // Two held keys of one side count once, and keys held on both sides cancel out.
  if (held(negativeKey) || held(negativeKeyAlt)) lean -= 1;
  if (held(positiveKey) || held(positiveKeyAlt)) lean += 1;
  // The sum can pass the range: a touch lean of 0.6 and a positive key make 1.6, stored as 1.
  store.Set(std::clamp(lean, -1.0f, 1.0f));
}

void ReadFrameTime::Reset() {
  store = {};
  realTime = false;
}

void ReadFrameTime::Bind(Binder& b) {
  b.Bind(store, "store");
}

void ReadFrameTime::Read() {
  const TimeState& t = engine().time();
  store.Set(realTime ? t.realDeltaTime : t.deltaTime);
}

}  // namespace tarnel::fsm
