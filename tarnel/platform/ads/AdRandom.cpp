/*
 * Seeds the generator from std::random_device and turns its output into bounded integers.
 */
#include <tarnel/platform/ads/AdRandom.h>

namespace tarnel {

AdRandom::AdRandom(Engine&) : m_generator(std::random_device{}()) {}

int32_t AdRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes its upper bound, hence the minus one.
  std::uniform_int_distribution<int32_t> pick(minInclusive, maxExclusive - 1);
  return pick(m_generator);
}

}  // namespace tarnel
