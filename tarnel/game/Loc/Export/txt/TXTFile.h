#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace g::txt {

// The byte form of a text table: mask A, mask B (signed bytes), then one gzip member of the
// table's UTF-8 text whose first 4 and last 4 bytes are scrambled with the masks.
//
// The scramble reads payload[0..3] and payload[L-4..L-1] as big-endian 32-bit values (both
// before writing), XORs them with A and B sign-extended to 32 bits and writes them back in
// that order. It is its own inverse. A mask below 0x80 changes one byte (the gzip flags for
// A, the top byte of the length in the trailer for B); a mask of 0x80 or more also inverts
// the three bytes before that one. Masks 0 and 0 leave the payload plain gzip.
class TXTFile {
 public:
  // The masks the table tool writes unless told otherwise: both change a header and a trailer
  // byte, so that a table is never mistaken for plain gzip.
  static constexpr int8_t kDefaultMaskA = static_cast<int8_t>(0x85);
  static constexpr int8_t kDefaultMaskB = 0x3C;

  // Scrambles (or unscrambles) a payload in place. Fewer than 4 bytes throw GTXTOutOfRange.
  static void Scramble(std::span<uint8_t> payload, int8_t maskA, int8_t maskB);

  // The table file of a text: gzip with the modification time left at 0 (so that a build
  // packs the same text to the same bytes), scrambled, behind the two masks.
  static std::vector<uint8_t> Pack(std::span<const uint8_t> text, int8_t maskA, int8_t maskB);

  // The most text a table may hold. Tables are kilobytes; the limit keeps a small crafted
  // file from inflating to gigabytes.
  static constexpr size_t kMaxTextBytes = 8 << 20;

  // The text of a table file: a file of 0 or 1 byte or a payload of fewer than 4 bytes throws
  // GTXTOutOfRange; a payload that is not valid gzip after unscrambling throws
  // g::utils::GCompressError, one whose text passes kMaxTextBytes its GCompressLimitError.
  // Nothing is returned in part.
  static std::vector<uint8_t> Unpack(std::span<const uint8_t> fileData);
};

}  // namespace g::txt
