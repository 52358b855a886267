#pragma once

// Counts every heap allocation of the program that includes it, so a benchmark can show that
// a steady frame makes none. It replaces the global operator new and delete: include it from
// the one source file of a benchmark program, never from a library or a second file.

#include <atomic>
#include <cstdlib>
#include <new>

namespace tarnel::bench {

inline std::atomic<long> heapAllocations{0};

// Allocations so far; the difference of two readings is what lay between them.
inline long HeapAllocations() {
  return heapAllocations.load(std::memory_order_relaxed);
}

}  // namespace tarnel::bench

// The replacements stay out of line: inlined, g++ would pair the malloc and free inside them
// with the callers' new and delete and report a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  tarnel::bench::heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
