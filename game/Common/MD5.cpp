/*
 * Hashes raw bytes, or text as its UTF-8 bytes, with MD5 and gives the digest as hex digits.
 */
#include "game/Common/MD5.h"

#include "engine/core/Text.h"
#include "engine/services/Md5.h"
#include "game/Common/BuildSettings.h"

namespace {

std::u16string Hex(const tarnel::Md5Digest& digest) {
  // A digest is 16 bytes, so 32 digits fill the buffer exactly.
  std::u16string out(32, u'0');
  tarnel::Md5HexDigits(digest, out.data());
  return out;
}

}  // namespace

std::u16string MD5::MD5Sum(std::u16string_view text) {
  return Hex(tarnel::Md5(tarnel::ToUtf8(text)));
}

std::u16string MD5::MD5Sum(std::span<const uint8_t> bytes) {
  return Hex(tarnel::Md5(bytes));
}

std::string MD5::MD5HexUtf8(std::string_view utf8) {
  return tarnel::Md5Hex(utf8);
}

std::u16string MD5::Reverse(std::u16string_view text) {
  return std::u16string(text.rbegin(), text.rend());
}

std::optional<std::u16string> MD5::MD5Encode(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  std::u16string input = *text;
  // For "ab" the hashed text is "abba" followed by the checksum phrase.
  input += Reverse(*text);
  input += tarnel::ToUtf16(BuildSettings::Current().checksumPhrase);
  return MD5Sum(input);
}
