/*
 * Converts between UTF-16 and UTF-8, replacing what is malformed first so that the unchecked utf8
 * routines only ever see valid input.
 */
#include <tarnel/base/Utf.h>

#include <utf8.h>

#include <iterator>

namespace tarnel {

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = text[i++];
    if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the second unit is consumed
      // here.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    utf8::unchecked::append(static_cast<uint32_t>(cp), std::back_inserter(out));
  }
  return out;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::string valid;
  std::string_view source = utf8;
  // Valid text is converted in place; only malformed text pays for a repaired copy.
  if (!utf8::is_valid(utf8.begin(), utf8.end())) {
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid), 0xFFFD);
    source = valid;
  }
  std::u16string out;
  out.reserve(source.size());
  utf8::unchecked::utf8to16(source.begin(), source.end(), std::back_inserter(out));
  return out;
}

}  // namespace tarnel
