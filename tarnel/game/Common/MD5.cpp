#include <tarnel/game/Common/MD5.h>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Md5.h>
#include <tarnel/base/Utf.h>

namespace tarnel::game {

namespace {

std::u16string Hex(const Md5Digest& digest) {
  std::u16string out(32, u'0');
  Md5HexDigits(digest, out.data());
  return out;
}

// The UTF-8 form of a short text, written to `out` (3 bytes per code unit at most), as
// tarnel::ToUtf8 makes it: a lone surrogate becomes U+FFFD. Signatures and tamper hashes are
// short, and converting them without a heap text is a good part of their cost.
size_t Utf8Into(std::u16string_view text, char* out) {
  char* at = out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      *at++ = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x800) {
      *at++ = static_cast<char>(0xC0 | cp >> 6);
    } else if (cp < 0x10000) {
      *at++ = static_cast<char>(0xE0 | cp >> 12);
      *at++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    } else {
      *at++ = static_cast<char>(0xF0 | cp >> 18);
      *at++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      *at++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    }
    if (cp >= 0x80) *at++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return static_cast<size_t>(at - out);
}

}  // namespace

std::u16string MD5::MD5Sum(std::u16string_view text) {
  constexpr size_t kShort = 128;
  if (text.size() > kShort) return Hex(Md5(ToUtf8(text)));
  char utf8[3 * kShort];
  return Hex(Md5(std::string_view(utf8, Utf8Into(text, utf8))));
}

std::u16string MD5::MD5Sum(std::span<const uint8_t> bytes) {
  return Hex(Md5(bytes));
}

std::string MD5::MD5HexUtf8(std::string_view utf8) {
  return Md5Hex(utf8);
}

std::u16string MD5::Reverse(std::u16string_view text) {
  return std::u16string(text.rbegin(), text.rend());
}

std::optional<std::u16string> MD5::MD5Encode(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  std::u16string input = *text;
  input += Reverse(*text);
  input += ToUtf16(BuildSettings::Current().checksumPhrase);
  return MD5Sum(input);
}

}  // namespace tarnel::game
