#include <tarnel/game/Loc/Export/txt/utils/AtomicInteger.h>

namespace g::utils {

static_assert(std::atomic<int32_t>::is_always_lock_free);

int32_t AtomicInteger::GetAndSet(int32_t newValue) {
  int32_t current = value.load();
  while (!value.compare_exchange_weak(current, newValue)) {
  }
  return current;
}

bool AtomicInteger::CompareAndSet(int32_t expect, int32_t update) {
  return value.compare_exchange_strong(expect, update);
}

int32_t AtomicInteger::GetAndAdd(int32_t delta) {
  // compare_exchange_weak reloads `current` on failure, so each retry sums the fresh value.
  int32_t current = value.load();
  while (!value.compare_exchange_weak(current, WrappingSum(current, delta))) {
  }
  return current;
}

int32_t AtomicInteger::AddAndGet(int32_t delta) {
  int32_t current = value.load();
  int32_t next = WrappingSum(current, delta);
  while (!value.compare_exchange_weak(current, next)) {
    next = WrappingSum(current, delta);
  }
  return next;
}

}  // namespace g::utils
