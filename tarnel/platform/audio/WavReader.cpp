/*
 * Decodes a WAV file held in memory into interleaved 16-bit samples. ReadWav walks the chunks in
 * file order, has ReadFormat check the format chunk, and returns at the first data chunk, so the
 * format must come earlier. Each fault leaves as a WavError through Throw; DecodeWav turns that
 * into a failed Result. No state is kept between calls.
 */
#include <tarnel/platform/audio/WavReader.h>

#include <cstring>
#include <optional>

namespace tarnel {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// Builds the little-endian value byte by byte, so neither the host's byte order nor the alignment
// of `p` matters: 0x44, 0xAC gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
bool Tag(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

// Being noreturn, it lets ReadWav end in a Throw without a return value.
[[noreturn]] void Throw(WavFault fault, const std::string& message) {
  throw WavError(fault, message);
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

Format ReadFormat(const uint8_t* chunk, uint32_t size) {
  // Must come before the reads below, which reach byte 15 of the chunk.
  if (size < 16)
    Throw(WavFault::BadFormat,
          "the fmt chunk is " + std::to_string(size) + " bytes, not 16 or more");
  uint16_t tag = U16(chunk);
  const int channels = U16(chunk + 2);
  const uint32_t rate = U32(chunk + 4);
  const uint32_t byteRate = U32(chunk + 8);
  const int blockAlign = U16(chunk + 12);
  const int bits = U16(chunk + 14);
  // The code read from the sub-format replaces the tag, so the PCM test below serves both kinds of
  // header.
  if (tag == kFormatExtensible) {
    if (size < 40) Throw(WavFault::BadFormat, "an extensible fmt chunk is 40 bytes or more");
    tag = U16(chunk + 24);  // the sub-format's first two bytes carry the format code
  }
  if (tag != kFormatPcm)
    Throw(WavFault::Unsupported, "format " + std::to_string(tag) + " is not uncompressed PCM");
  if (channels < 1 || channels > 2)
    Throw(WavFault::Unsupported, std::to_string(channels) + " channels (1 or 2 are played)");
  if (bits != 8 && bits != 16)
    Throw(WavFault::Unsupported, std::to_string(bits) + "-bit samples (8 or 16 are played)");
  if (rate < kMinRate || rate > kMaxRate)
    Throw(WavFault::Unsupported, std::to_string(rate) + " Hz is outside 8000..192000");
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes, so 44100 Hz needs a byte rate of 176400. The limits
  // checked above keep the product far below 32-bit overflow.
  const int bytesPerFrame = channels * bits / 8;
  if (blockAlign != bytesPerFrame || byteRate != rate * static_cast<uint32_t>(bytesPerFrame))
    Throw(WavFault::BadFormat,
          "block align " + std::to_string(blockAlign) + " and byte rate " +
              std::to_string(byteRate) + " do not fit " + std::to_string(channels) +
              " channels of " + std::to_string(bits) + " bits at " + std::to_string(rate) + " Hz");
  return {channels, static_cast<int>(rate), bits};
}

}  // namespace

std::string_view WavFaultName(WavFault fault) {
  switch (fault) {
    case WavFault::NotRiff:
      return "not a WAV file";
    case WavFault::Truncated:
      return "truncated";
    case WavFault::NoFormat:
      return "no format";
    case WavFault::NoData:
      return "no data";
    case WavFault::Unsupported:
      return "unsupported";
    case WavFault::BadFormat:
      return "bad format";
    case WavFault::TooLarge:
      return "too large";
  }
  return "unknown";
}

WavSound ReadWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
    Throw(WavFault::NotRiff, "no RIFF WAVE header");
  // The RIFF size is often wrong in files written by streaming tools; the chunks decide.
  std::optional<Format> format;
  size_t at = 12;
  // Runs only while a whole 8-byte chunk header is left; fewer trailing bytes are ignored, and a
  // missing pad byte after the last chunk simply ends the loop.
  while (at + 8 <= bytes.size()) {
    const uint8_t* header = bytes.data() + at;
    const uint32_t size = U32(header + 4);
    const size_t body = at + 8;
    // The loop condition ensures `body` is not past the end, so the subtraction cannot wrap.
    if (size > bytes.size() - body)
      Throw(WavFault::Truncated, "the chunk at byte " + std::to_string(at) + " claims " +
                                     std::to_string(size) + " bytes; " +
                                     std::to_string(bytes.size() - body) + " follow");
    if (Tag(header, "fmt ")) {
      format = ReadFormat(bytes.data() + body, size);
    } else if (Tag(header, "data")) {
      if (!format) Throw(WavFault::NoFormat, "the data chunk comes before any fmt chunk");
      const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
      // Whole frames only: 10 bytes of 16-bit stereo give 2 frames and the last 2 bytes are
      // dropped. ReadFormat has ruled out a zero divisor.
      const size_t frames = size / (bytesPerSample * format->channels);
      if (frames > kMaxWavFrames)
        Throw(WavFault::TooLarge,
              std::to_string(frames) + " sample frames; at most " + std::to_string(kMaxWavFrames));
      WavSound sound;
      sound.sampleRate = format->sampleRate;
      sound.channels = format->channels;
      sound.samples.resize(frames * format->channels);
      const uint8_t* in = bytes.data() + body;
      // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = bytesPerSample == 1 ? static_cast<int16_t>((in[i] - 128) << 8)
                                               : static_cast<int16_t>(U16(in + 2 * i));
      return sound;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
  }
  // Reached only when no data chunk was found; a missing format is reported first.
  if (!format) Throw(WavFault::NoFormat, "no fmt chunk");
  Throw(WavFault::NoData, "no data chunk");
}

// Only WavError becomes a failed Result; other exceptions, such as a failed allocation, pass
// through.
Result<WavSound> DecodeWav(std::span<const uint8_t> bytes) {
  try {
    return ReadWav(bytes);
  } catch (const WavError& error) {
    return Fail(std::string(WavFaultName(error.fault())) + ": " + error.what());
  }
}

}  // namespace tarnel
