#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace g::utils {

// A seeded pseudo-random generator whose sequences are reproducible from the seed: the 48-bit
// linear congruential generator of Knuth (TAOCP vol. 2, 3.2.1) with multiplier 0x5DEECE66D,
// addend 11 and modulus 2^48, and fixed rules for deriving the other kinds of value from it.
// Only the low 48 bits of a seed matter. One generator is used by one thread at a time.
class GRandom {
 public:
  static constexpr int64_t multiplier = 0x5DEECE66DLL;
  static constexpr int64_t addend = 0xBLL;
  static constexpr int64_t mask = (int64_t{1} << 48) - 1;
  static constexpr int INT_SIZE = 32;
  static constexpr int BYTE_SIZE = 8;

  explicit GRandom(int64_t seed) : seed(initialScramble(seed)) {}

  static constexpr int64_t initialScramble(int64_t seed) { return (seed ^ multiplier) & mask; }
  void setSeed(int64_t seed) { this->seed = initialScramble(seed); }

  // Any 32-bit value.
  int32_t nextInt() { return next(32); }
  // A value in [0, n), every one equally likely. A bound of 0 or below has no such value and
  // throws std::invalid_argument; callers pass positive bounds.
  int32_t nextInt(int32_t n) {
    if (n <= 0) [[unlikely]] {
      throw std::invalid_argument("GRandom::nextInt: bound must be positive");
    }
    if ((n & -n) == n) {
      return static_cast<int32_t>((static_cast<int64_t>(n) * next(31)) >> 31);
    }
    int32_t bits;
    int32_t val;
    do {
      bits = next(31);
      val = bits % n;
      // Rejects the top partial range of 31-bit values; the sum wraps around in 32 bits.
    } while (static_cast<int32_t>(static_cast<uint32_t>(bits) - static_cast<uint32_t>(val) +
                                  static_cast<uint32_t>(n - 1)) < 0);
    return val;
  }
  bool nextBoolean() { return next(1) != 0; }
  // In [0, 1).
  float nextFloat() { return static_cast<float>(next(24)) * (1.0f / (1 << 24)); }
  // In [0, 1); takes two steps of the state.
  double nextDouble() {
    const int64_t high = static_cast<int64_t>(next(26)) << 27;
    return static_cast<double>(high + next(27)) * (1.0 / static_cast<double>(int64_t{1} << 53));
  }
  // Fills the whole array, four bytes per step of the state, least significant byte first.
  void nextBytes(std::span<uint8_t> bytes);

 protected:
  // The next `bits` (1 to 32) high bits of the 48-bit state, as a signed 32-bit value.
  int32_t next(int bits) {
    seed = static_cast<int64_t>((static_cast<uint64_t>(seed) * multiplier + addend) &
                                static_cast<uint64_t>(mask));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seed) >> (48 - bits)));
  }

 private:
  int64_t seed;
};

}  // namespace g::utils
