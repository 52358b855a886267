#pragma once

#include <cstdint>
#include <random>

namespace tarnel {

class Engine;

// Seeded random integers for the ad rules' percentage rolls, an engine service
// (`engine.Service<AdRandom>()`). The seed is drawn from the system at first use; Seed makes
// a run repeatable (tests, scripted runs).
class AdRandom {
 public:
  explicit AdRandom(Engine& engine);

  void Seed(uint64_t seed) { m_generator.seed(seed); }
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);

 private:
  std::mt19937_64 m_generator;
};

}  // namespace tarnel
