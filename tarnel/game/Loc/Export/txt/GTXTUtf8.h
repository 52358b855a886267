#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <tarnel/base/Utf.h>

namespace g::txt {

// Decodes `n` bytes of UTF-8 at `s` into UTF-16 at `out`, which must have room for n + 16
// units. The decoder may read up to 16 bytes past the text, but never at or past
// `readableEnd`. Returns the number of units written, or kMalformed at the first sequence that
// is not well-formed UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF), leaving `out` unspecified.
inline constexpr size_t kMalformed = static_cast<size_t>(-1);
size_t DecodeWellFormedUtf8(const char* s, size_t n, char16_t* out, const char* readableEnd);

// Decodes the fields of one table text, into scratch space that it reuses. Malformed text
// takes the engine's decoder, so that it reads as every other text of the system does
// (U+FFFD in place of what is broken).
class GTXTTextDecoder {
 public:
  // Scratch spaces, so that this many fields can be decoded before any is copied.
  static constexpr size_t kSlots = 2;

  // For fields that lie inside `text`, which the decoder may read anywhere.
  explicit GTXTTextDecoder(std::string_view text) : m_readableEnd(text.data() + text.size()) {}

  // The UTF-16 of `bytes`, which lie inside the text, held in scratch space `slot` (below
  // kSlots) until that space is used again.
  std::u16string_view View(std::string_view bytes, size_t slot) {
    Slot& space = m_slots[slot];
    const size_t n = bytes.size();
    if (space.units.size() < n + 16) space.units.resize(n * 2 + 16);
#if defined(__SSE2__)
    // Most ids and many texts are short ASCII: one load, one test and two stores.
    if (n <= 16 && m_readableEnd - bytes.data() >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
      const auto high = static_cast<uint32_t>(_mm_movemask_epi8(chunk));
      if ((high & ((uint32_t{1} << n) - 1)) == 0) {
        const __m128i zero = _mm_setzero_si128();
        auto* out = reinterpret_cast<__m128i*>(space.units.data());
        _mm_storeu_si128(out, _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(chunk, zero));
        return {space.units.data(), n};
      }
    }
#endif
    const size_t units = DecodeWellFormedUtf8(bytes.data(), n, space.units.data(), m_readableEnd);
    if (units != kMalformed) return {space.units.data(), units};
    space.fallback = tarnel::ToUtf16(bytes);
    return space.fallback;
  }

  // `out` := the UTF-16 of `bytes`, which lie inside the text.
  template <typename String>
  void Decode(std::string_view bytes, String& out) {
    out.assign(View(bytes, 0));
  }

 private:
  struct Slot {
    std::vector<char16_t> units;  // room for the longest field so far, and 16 more
    std::u16string fallback;      // a malformed field, decoded the engine's way
  };
  const char* m_readableEnd;
  std::array<Slot, kSlots> m_slots;
};

}  // namespace g::txt
