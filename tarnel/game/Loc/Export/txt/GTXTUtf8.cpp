#include <tarnel/game/Loc/Export/txt/GTXTUtf8.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace g::txt {

namespace {

// Up to four bytes from `s`, little-endian, where reading all four stays before `limit`.
uint32_t Load32(const unsigned char* s) {
  uint32_t word;
  std::memcpy(&word, s, 4);
  return word;  // x86 and ARM both read little-endian here
}

#if defined(__SSE2__)
// SSSE3 (byte shuffles) is on every x86-64 processor of the last fifteen years but not in the
// x86-64 baseline that the build targets, so it is asked for at run time.
const bool kHasSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));

// Decodes three-byte letters (CJK) four at a time from `s`, as long as they come one after
// another inside the `left` bytes of the field and 16 bytes can be read before `limit`.
// Returns how many it decoded into `o` (three bytes each); the first byte it stops at is for
// the caller to look at, well-formed or not.
__attribute__((target("ssse3"))) size_t ThreeByteLetters(const unsigned char* s, size_t left,
                                                         const unsigned char* limit, char16_t* o) {
  // Lane k holds letter k as 00 lead c1 c2 (big end first), so that shifts line up its bits.
  const __m128i toLanes = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i toUnits = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  size_t letters = 0;
  while (limit - s >= 16 && left >= 3) {
    const __m128i lanes =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), toLanes);
    const __m128i shape =
        _mm_cmpeq_epi32(_mm_and_si128(lanes, _mm_set1_epi32(0xF0C0C0)), _mm_set1_epi32(0xE08080));
    const __m128i cp =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(lanes, 4), _mm_set1_epi32(0xF000)),
                                  _mm_and_si128(_mm_srli_epi32(lanes, 2), _mm_set1_epi32(0x0FC0))),
                     _mm_and_si128(lanes, _mm_set1_epi32(0x3F)));
    // Below U+0800 is an overlong form; D800 to DFFF are surrogates, not letters.
    const __m128i overlong = _mm_cmplt_epi32(cp, _mm_set1_epi32(0x800));
    const __m128i surrogate =
        _mm_cmpeq_epi32(_mm_and_si128(cp, _mm_set1_epi32(0xF800)), _mm_set1_epi32(0xD800));
    const __m128i good = _mm_andnot_si128(_mm_or_si128(overlong, surrogate), shape);
    uint32_t bad = ~static_cast<uint32_t>(_mm_movemask_epi8(good)) & 0xFFFFu;
    const size_t inField = left / 3;
    if (inField < 4) bad |= ~uint32_t{0} << (inField * 4);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(cp, toUnits));
    const auto count = static_cast<size_t>(__builtin_ctz(bad | 0x10000u)) / 4;
    letters += count;
    o += count;
    s += count * 3;
    left -= count * 3;
    if (count < 4) break;
  }
  return letters;
}
#endif

}  // namespace

// Table texts are runs of ASCII (ids, Latin scripts, spaces and digits) between runs of one
// script whose letters share a length (Cyrillic, Greek and Arabic two bytes, CJK three), so
// each kind of run has its own tight loop. With SSE2, ASCII goes 16 bytes at a time and two-byte
// letters 8 at a time; with SSSE3, three-byte letters go 4 at a time. Fields are mostly shorter
// than that, so loads run past a field's end (never past the readable end) and what lies beyond it
// is masked off.
size_t DecodeWellFormedUtf8(const char* text, size_t n, char16_t* out, const char* readableEnd) {
  // The output never overlaps the text; saying so spares a reload of the text after each store.
  const unsigned char* __restrict s = reinterpret_cast<const unsigned char*>(text);
  const auto* limit = reinterpret_cast<const unsigned char*>(readableEnd);
  char16_t* __restrict o = out;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
#endif
  while (i < n) {
#if defined(__SSE2__)
    // Stores of 16 units stay inside `out`: fewer units than bytes have been written so far,
    // and `out` has room for 16 more than there are bytes.
    while (limit - (s + i) >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      uint32_t stop = static_cast<uint32_t>(_mm_movemask_epi8(chunk)) | 0x10000u;
      if (n - i < 16) stop |= ~uint32_t{0} << (n - i);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(chunk, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(chunk, zero));
      const auto ascii = static_cast<size_t>(__builtin_ctz(stop));
      o += ascii;
      i += ascii;
      if (ascii < 16) break;
    }
#endif
    while (i < n && s[i] < 0x80) *o++ = s[i++];
    if (i >= n) break;
    unsigned c = s[i];
    if ((c & 0xE0) == 0xC0) {
#if defined(__SSE2__)
      // Eight 16-bit lanes of lead and continuation bytes: a lane is a letter when its bytes
      // are 110xxxxx 10xxxxxx, the lead at least C2 (no overlong form) and both before the end.
      while (limit - (s + i) >= 16) {
        const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i shape =
            _mm_cmpeq_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0xC0E0 - 0x10000)),
                            _mm_set1_epi16(0x80C0 - 0x10000));
        const __m128i overlong = _mm_cmpeq_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x1E)), zero);
        uint32_t bad = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(overlong, shape)));
        if (n - i < 16) bad |= ~uint32_t{0} << ((n - i) & ~size_t{1});
        const __m128i letters =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x1F)), 6),
                         _mm_and_si128(_mm_srli_epi16(pairs, 8), _mm_set1_epi16(0x3F)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), letters);
        const auto count = static_cast<size_t>(__builtin_ctz(bad | 0x10000u)) / 2;
        o += count;
        i += count * 2;
        if (count < 8) break;
      }
      if (i >= n) break;
      c = s[i];
      if ((c & 0xE0) != 0xC0) continue;
#endif
      do {
        if (c < 0xC2 || i + 1 >= n || (s[i + 1] & 0xC0) != 0x80) return kMalformed;
        *o++ = static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
        i += 2;
      } while (i < n && ((c = s[i]) & 0xE0) == 0xC0);
    } else if ((c & 0xF0) == 0xE0) {
#if defined(__SSE2__)
      if (kHasSsse3) {
        const size_t letters = ThreeByteLetters(s + i, n - i, limit, o);
        o += letters;
        i += letters * 3;
        if (letters > 0) continue;
      }
#endif
      do {
        if (i + 2 >= n) return kMalformed;
        const uint32_t word = limit - (s + i) >= 4 ? Load32(s + i)
                                                   : uint32_t{s[i]} | uint32_t{s[i + 1]} << 8 |
                                                         uint32_t{s[i + 2]} << 16;
        if ((word & 0xC0C0F0) != 0x8080E0) return kMalformed;
        const uint32_t cp = (word & 0x0F) << 12 | (word & 0x3F00) >> 2 | (word >> 16 & 0x3F);
        // Below U+0800 is an overlong form; D800 to DFFF are surrogates, not letters.
        if (cp < 0x800 || (cp & 0xF800) == 0xD800) return kMalformed;
        *o++ = static_cast<char16_t>(cp);
        i += 3;
      } while (i < n && ((c = s[i]) & 0xF0) == 0xE0);
    } else if (c >= 0xF0 && c < 0xF5) {
      if (i + 3 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80 ||
          (s[i + 3] & 0xC0) != 0x80)
        return kMalformed;
      uint32_t cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                    (s[i + 3] & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) return kMalformed;
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      i += 4;
    } else {
      return kMalformed;
    }
  }
  return static_cast<size_t>(o - out);
}

}  // namespace g::txt
