#pragma once

#include <cstddef>

// The bytes this test program holds through operator new, counted by the replacement in
// CountingAllocator.cpp: what C++ code (the game, the engine, the JSON reader) allocates, on
// every thread. curl's own buffers, allocated with malloc, are not counted.
namespace tarnel::test {

size_t LiveBytes();
size_t PeakBytes();
// The peak starts again from the bytes live now.
void ResetPeak();

}  // namespace tarnel::test
