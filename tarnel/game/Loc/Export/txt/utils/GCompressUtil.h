#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace g::utils {

// Data that is not valid gzip: wrong magic or method, reserved flag bits, corrupt deflate
// data, input ending early, a trailer whose CRC-32 or length does not match, or bytes after
// the last member that do not start another one. The message carries zlib's own words.
class GCompressError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Data that inflates beyond the limit its reader set (a small file that would expand to
// gigabytes). The message names the limit.
class GCompressLimitError : public GCompressError {
 public:
  using GCompressError::GCompressError;
};

// gzip (RFC 1952) in memory, through zlib. Every operation returns a new array and leaves its
// input alone; no state is kept between calls, so any thread may call at any time.
//
// Compress writes one member: header 1F 8B 08 00, the modification time (seconds since
// 1970-01-01 00:00 UTC from the system clock, 32-bit little-endian), 00, FF (operating system
// unknown); then level 6 deflate data; then CRC-32 and length of the input, little-endian.
//
// DecompressBytes accepts any valid gzip data: optional header fields (FEXTRA, FNAME,
// FCOMMENT, FHCRC, whose checksum is verified) are skipped, and several members one after
// the other, as `cat a.gz b.gz` or `gzip -c a b` make them, decompress to their contents
// joined, as gzip itself does. Anything else after a member is an error rather than ignored
// garbage: a text table ends exactly at its trailer, and trailing bytes there mean the file
// is damaged. On any error GCompressError is thrown and no output is returned, never a part.
//
// With `maxOutputBytes`, inflating stops with GCompressLimitError as soon as the output would
// pass that many bytes, so memory and time stay bounded whatever the input claims.
//
// The slice overloads throw std::out_of_range when offset or count lies outside the array.
class GCompressUtil {
 public:
  GCompressUtil() = default;

  static std::vector<uint8_t> Compress(std::span<const uint8_t> inputBytes);
  static std::vector<uint8_t> Compress(std::span<const uint8_t> inputBytes, int32_t offset,
                                       int32_t count);
  static std::vector<uint8_t> DecompressBytes(std::span<const uint8_t> inputBytes);
  static std::vector<uint8_t> DecompressBytes(std::span<const uint8_t> inputBytes,
                                              size_t maxOutputBytes);
  static std::vector<uint8_t> DecompressBytes(std::span<const uint8_t> inputBytes, int32_t offset,
                                              int32_t count);
};

}  // namespace g::utils
