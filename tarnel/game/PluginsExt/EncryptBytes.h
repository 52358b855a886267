#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnel::game {

// A compiled-in text kept as scrambled bytes, decoded on first use. Each byte XOR the build's
// one-byte key (BuildSettings adDecodeKey) is one 16-bit code unit of the text.
//
// Decoding reads the build settings the program loaded at start-up (BuildSettings::Current()).
class EncryptBytes {
 public:
  EncryptBytes() = default;
  EncryptBytes(std::optional<std::vector<uint8_t>> bytes, std::optional<std::u16string> text)
      : mEncryptVal(std::move(bytes)), mRawVal(std::move(text)) {}

  // The decoded text: decoded from mEncryptVal when mRawVal is unset or empty, then kept.
  const std::u16string& RawValue();

  // The empty text for no bytes; else one code unit per byte, byte XOR the key.
  static std::u16string Decode(std::span<const uint8_t> bytes);

  std::optional<std::vector<uint8_t>> mEncryptVal;
  std::optional<std::u16string> mRawVal;
};

}  // namespace tarnel::game
