#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarnel::game {

// The game's MD5 text operations, on the engine's digest (engine/services/Md5.h). "MD5 hex" is
// the 32-character lower-case hexadecimal form of the digest of a text's UTF-8 bytes; it is what
// the tamper hashes and the score signature are made of.
class MD5 {
 public:
  static std::u16string MD5Sum(std::u16string_view text);
  static std::u16string MD5Sum(std::span<const uint8_t> bytes);
  // The same digest for callers that hold UTF-8 already (tarnel::Md5Hex).
  static std::string MD5HexUtf8(std::string_view utf8);
  static std::u16string Reverse(std::u16string_view text);
  // Null for a null text; else MD5 hex of text + Reverse(text) + the checksum phrase.
  static std::optional<std::u16string> MD5Encode(const std::optional<std::u16string>& text);
};

}  // namespace tarnel::game
