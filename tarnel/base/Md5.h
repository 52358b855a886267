#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnel {

// MD5 of bytes (libcrypto). The tamper hashes, the score signature and the catalogue version
// check use it as a checksum, never for secrecy. Throws std::runtime_error only when libcrypto
// offers no MD5 at all (a broken installation).
using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::span<const uint8_t> bytes);
Md5Digest Md5(std::string_view bytes);

// The digest as 32 lower-case hexadecimal digits, written to `out` (char or char16_t).
template <typename Char>
void Md5HexDigits(const Md5Digest& digest, Char* out) {
  constexpr char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < digest.size(); ++i) {
    out[2 * i] = static_cast<Char>(kHex[digest[i] >> 4]);
    out[2 * i + 1] = static_cast<Char>(kHex[digest[i] & 0x0F]);
  }
}

// MD5 hex of the bytes: 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace tarnel
