/*
 * Maps a fraction of time to an eased fraction with one formula per curve. The input is clamped
 * first and 1 returns early, so the cases only deal with t below 1.
 */
#include <tarnel/platform/tween/Ease.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnel {

float Ease(EaseType type, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The exponential curves only come near 1: EaseOutExpo would end at 1 - 2^-10, about 0.999.
  if (t >= 1) return 1;
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::EaseInQuad:
      return t * t;
    case EaseType::EaseOutQuad:
      return 1 - (1 - t) * (1 - t);
    case EaseType::EaseInOutQuad:
      // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::EaseInCubic:
      return t * t * t;
    case EaseType::EaseOutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case EaseType::EaseInOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case EaseType::EaseInSine:
      return 1 - std::cos(t * kPi / 2);
    case EaseType::EaseOutSine:
      return std::sin(t * kPi / 2);
    case EaseType::EaseInOutSine:
      return (1 - std::cos(t * kPi)) / 2;
    case EaseType::EaseInExpo:
      // Without the check, t = 0 would give 2^-10 rather than 0.
      return t <= 0 ? 0 : std::exp2(10 * (t - 1));
    case EaseType::EaseOutExpo:
      return 1 - std::exp2(-10 * t);
    case EaseType::EaseInOutExpo:
      if (t <= 0) return 0;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : 1 - std::exp2(-20 * t + 10) / 2;
  }
  return t;
}

}  // namespace tarnel
