#pragma once

namespace tarnel {

// Easing curves: how far (0..1) along its way a tween is at a fraction `t` (0..1) of its time.
// Every curve gives 0 at 0 and exactly 1 at 1.
enum class EaseType {
  Linear,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
};

// What a tween does when its time is up: stop (None), start over (Loop), or run back and
// forth (PingPong). Looping tweens run until stopped.
enum class LoopType { None, Loop, PingPong };

// The curve's value at `t`, clamped to [0, 1] first.
float Ease(EaseType type, float t);

}  // namespace tarnel
