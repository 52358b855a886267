#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tarnel {

// Embedding levels of one paragraph by the Unicode bidirectional algorithm, one per code
// point. The paragraph's direction comes from its first strong character (left to right when
// it has none); odd levels run right to left. Trailing blanks take the paragraph's level.
std::vector<uint8_t> BidiLevels(std::u32string_view paragraph);

// The visual order, left to right, of the runs of one line given in logical order with their
// levels: indexes into `runLevels`.
std::vector<size_t> VisualOrder(std::span<const uint8_t> runLevels);

}  // namespace tarnel
