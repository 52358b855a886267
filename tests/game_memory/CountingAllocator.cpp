/*
 * Replaces the global operator new and delete so that each block passes through Counted on its way
 * out and Release on its way back. The two keep a running total and its highest value in atomics,
 * which threads update without a lock. To measure a piece of work, read LiveBytes, call ResetPeak,
 * do the work, then read PeakBytes.
 */
#include "tests/game_memory/CountingAllocator.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Process-wide by nature: the replaced operator new has nowhere else to keep them.
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

// Counts the size malloc really set aside, which may exceed the request. Release can ask for the
// same figure, so no size has to be stored with the block.
void* Counted(void* block) {
  if (!block) throw std::bad_alloc();
  const size_t now = g_live.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
  size_t peak = g_peak.load();
  // A failed exchange reloads `peak`, so the loop ends once another thread has stored a higher
  // value. With now at 500 and peak at 300, a rival store of 600 stops it.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void Release(void* block) noexcept {
  if (!block) return;
  // The size must be read before the block is freed.
  g_live.fetch_sub(malloc_usable_size(block));
  std::free(block);
}

void* Aligned(size_t size, std::align_val_t alignment) {
  const auto align = static_cast<size_t>(alignment);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: at 64, a size of 100
  // becomes 128 and 0 becomes 64.
  const size_t rounded = (std::max<size_t>(size, 1) + align - 1) / align * align;
  return Counted(std::aligned_alloc(align, rounded));
}

}  // namespace

namespace tarnel::test {

size_t LiveBytes() {
  return g_live.load();
}

size_t PeakBytes() {
  return g_peak.load();
}

void ResetPeak() {
  g_peak.store(g_live.load());
}

}  // namespace tarnel::test

void* operator new(size_t size) {
  // malloc(0) may return null, which Counted would take for a failure.
  return Counted(std::malloc(size ? size : 1));
}
void* operator new[](size_t size) {
  return Counted(std::malloc(size ? size : 1));
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  void* block = std::malloc(size ? size : 1);
  // Null is caught here because Counted would throw, and an exception leaving a noexcept function
  // ends the program.
  return block ? Counted(block) : nullptr;
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  void* block = std::malloc(size ? size : 1);
  return block ? Counted(block) : nullptr;
}
void* operator new(size_t size, std::align_val_t alignment) {
  return Aligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return Aligned(size, alignment);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, size_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
