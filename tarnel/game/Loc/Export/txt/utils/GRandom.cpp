/*
 * Cuts each 32-bit draw into bytes, low byte first; 5 bytes take two draws, and the second's other
 * three are dropped.
 */
#include <tarnel/game/Loc/Export/txt/utils/GRandom.h>

#include <algorithm>

namespace g::utils {

void GRandom::nextBytes(std::span<uint8_t> bytes) {
  const size_t length = bytes.size();
  for (size_t i = 0; i < length;) {
    int32_t rnd = nextInt();
    for (size_t k = std::min(length - i, size_t{INT_SIZE / BYTE_SIZE}); k-- > 0;
         rnd >>= BYTE_SIZE) {
      bytes[i++] = static_cast<uint8_t>(rnd);
    }
  }
}

}  // namespace g::utils
