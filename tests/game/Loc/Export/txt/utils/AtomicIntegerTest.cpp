/*
 * Checks AtomicInteger first on one thread, through a table of operations with their return values
 * and stored results, and then under contention from eight threads. Arithmetic past either end of
 * the 32-bit range must wrap around.
 */
#include <tarnel/game/Loc/Export/txt/utils/AtomicInteger.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace g::utils {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct Step {
  const char* name;
  int32_t start;
  std::function<int64_t(AtomicInteger&)> op;
  // Wide enough to hold an int32_t result as well as the bool of CompareAndSet, which becomes 0 or
  // 1.
  int64_t returned;
  int32_t after;
};

TEST(AtomicIntegerTest, OperationsReturnAndStoreTheRightValues) {
  // In the AddAndGet case -1 + kMin is -2147483649, one below the range, which wraps to kMax.
  const Step steps[] = {
      {"IncrementAndGet wraps", kMax, [](AtomicInteger& a) { return a.IncrementAndGet(); }, kMin,
       kMin},
      {"GetAndIncrement wraps", kMax, [](AtomicInteger& a) { return a.GetAndIncrement(); }, kMax,
       kMin},
      {"DecrementAndGet wraps", kMin, [](AtomicInteger& a) { return a.DecrementAndGet(); }, kMax,
       kMax},
      {"GetAndDecrement", 0, [](AtomicInteger& a) { return a.GetAndDecrement(); }, 0, -1},
      {"GetAndAdd", 10, [](AtomicInteger& a) { return a.GetAndAdd(-3); }, 10, 7},
      {"AddAndGet wraps", -1, [](AtomicInteger& a) { return a.AddAndGet(kMin); }, kMax, kMax},
      {"GetAndSet", 4, [](AtomicInteger& a) { return a.GetAndSet(9); }, 4, 9},
      {"CompareAndSet mismatch", 4, [](AtomicInteger& a) { return a.CompareAndSet(5, 6); }, 0, 4},
      {"CompareAndSet match", 4, [](AtomicInteger& a) { return a.CompareAndSet(4, 6); }, 1, 6},
  };
  for (const Step& step : steps) {
    AtomicInteger value(step.start);
    EXPECT_EQ(step.op(value), step.returned) << step.name;
    EXPECT_EQ(value.Get(), step.after) << step.name;
  }
}

TEST(AtomicIntegerTest, StartsAtZeroAndPrintsInDecimal) {
  AtomicInteger value;
  EXPECT_EQ(value.Get(), 0);
  value.Set(kMin);
  EXPECT_EQ(value.ToString(), "-2147483648");
}

TEST(AtomicIntegerTest, ConcurrentUpdatesLoseNothing) {
  AtomicInteger value;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&value, t] {
      for (int i = 0; i < 20000; ++i) {
        value.IncrementAndGet();
        value.GetAndAdd(t % 2 == 0 ? 5 : -5);
        // The retry must read the value again: another thread may have changed it since, and a
        // stale `seen` would keep failing.
        int32_t seen = value.Get();
        while (!value.CompareAndSet(seen, seen + 1)) seen = value.Get();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The four even threads add 5 where the four odd ones subtract 5, so these cancel; two
  // increments a round remain, 320000 in total.
  EXPECT_EQ(value.Get(), 8 * 20000 * 2);
}

}  // namespace
}  // namespace g::utils
