#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace g::utils {

// A 32-bit counter that threads may share. Every read-modify-write is a compare-and-exchange
// loop and lock-free; sums wrap around in 32 bits (2147483647 + 1 is -2147483648). Get and
// Set are single relaxed accesses that promise nothing about ordering with other memory.
class AtomicInteger {
 public:
  AtomicInteger() : AtomicInteger(0) {}
  explicit AtomicInteger(int32_t initialValue) : value(initialValue) {}
  AtomicInteger(const AtomicInteger&) = delete;
  AtomicInteger& operator=(const AtomicInteger&) = delete;

  int32_t Get() const { return value.load(std::memory_order_relaxed); }
  void Set(int32_t newValue) { value.store(newValue, std::memory_order_relaxed); }

  // Stores newValue; returns the value before.
  int32_t GetAndSet(int32_t newValue);
  // Stores update only if the value equals expect; returns whether it did.
  bool CompareAndSet(int32_t expect, int32_t update);

  int32_t GetAndIncrement() { return GetAndAdd(1); }
  int32_t GetAndDecrement() { return GetAndAdd(-1); }
  int32_t GetAndAdd(int32_t delta);
  int32_t IncrementAndGet() { return AddAndGet(1); }
  int32_t DecrementAndGet() { return AddAndGet(-1); }
  int32_t AddAndGet(int32_t delta);

  // The value in decimal.
  std::string ToString() const { return std::to_string(Get()); }

 private:
  static constexpr int32_t WrappingSum(int32_t a, int32_t b) {
    // Unsigned arithmetic wraps by definition; signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }

  std::atomic<int32_t> value;
};

}  // namespace g::utils
