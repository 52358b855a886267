// Base64 for the browser build, where libcrypto is not built; as strict as the desktop's.
#include <tarnel/base/Base64.h>

#include <array>

namespace tarnel {

namespace {

// A letter's index is its six-bit value; the encoder reads this table directly and the decoder
// through its inverse, kValues.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for anything that is not a letter of the alphabet.
constexpr std::array<int, 256> ValueOfLetter() {
  std::array<int, 256> values{};
  for (int& v : values) v = -1;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kLetters[i])] = i;
  return values;
}
constexpr std::array<int, 256> kValues = ValueOfLetter();

}  // namespace

// Drops blanks and line breaks, then turns every four letters into three bytes. Padding counts as
// zero bits, and its bytes are cut off at the end: "TWE=" gives the group 0x4D6100, three bytes,
// of which "Ma" remains. Empty text gives an empty string, not nullopt.
std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    letters += c;
  }
  if (letters.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // Only the last two places may be padding; a '=' anywhere else maps to -1 and fails the
  // decoding, as in "A===".
  while (padding < 2 && padding < letters.size() && letters[letters.size() - 1 - padding] == '=')
    ++padding;
  std::string bytes;
  bytes.reserve(letters.size() / 4 * 3);
  for (size_t at = 0; at < letters.size(); at += 4) {
    uint32_t group = 0;
    for (size_t i = 0; i < 4; ++i) {
      const bool padded = at + i >= letters.size() - padding;
      const int value = padded ? 0 : kValues[static_cast<unsigned char>(letters[at + i])];
      if (value < 0) return std::nullopt;
      group = group << 6 | static_cast<uint32_t>(value);
    }
    bytes += static_cast<char>(group >> 16);
    bytes += static_cast<char>(group >> 8 & 0xFF);
    bytes += static_cast<char>(group & 0xFF);
  }
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t have = bytes.size() - at < 3 ? bytes.size() - at : 3;
    uint32_t group = 0;
    for (size_t i = 0; i < 3; ++i)
      group = group << 8 | (i < have ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    // A group of n bytes fills n + 1 letters: "M" becomes 0x4D0000, letters 19 and 16, so "TQ==".
    for (size_t i = 0; i < 4; ++i) out += i <= have ? kLetters[group >> (18 - 6 * i) & 0x3F] : '=';
  }
  return out;
}

}  // namespace tarnel
