#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Result.h>

namespace tarnel {

// What made a WAV file unreadable.
enum class WavFault {
  NotRiff,      // no "RIFF....WAVE" header
  Truncated,    // a chunk runs past the end of the bytes
  NoFormat,     // no "fmt " chunk before the data
  NoData,       // no "data" chunk
  Unsupported,  // a valid file of a kind we do not play (compressed, 24-bit, 6 channels)
  BadFormat,    // a "fmt " chunk whose numbers do not agree
  TooLarge,     // more samples than a sound may hold
};

std::string_view WavFaultName(WavFault fault);

// Thrown by ReadWav: which fault, and where.
class WavError : public std::runtime_error {
 public:
  WavError(WavFault fault, const std::string& message)
      : std::runtime_error(message), m_fault(fault) {}
  WavFault fault() const { return m_fault; }

 private:
  WavFault m_fault;
};

// The samples of a WAV file as signed 16-bit values, channels interleaved.
struct WavSound {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The most sample frames a sound may hold: ten minutes at 48 kHz.
inline constexpr size_t kMaxWavFrames = 10 * 60 * 48000;

// Reads a RIFF WAVE file of uncompressed PCM: 8-bit (unsigned) or 16-bit samples, one or two
// channels, 8 to 192 kHz (the extensible header with a PCM sub-format included). Chunks it
// does not know are skipped; a data chunk that claims more bytes than there are is refused.
// Throws WavError.
WavSound ReadWav(std::span<const uint8_t> bytes);

// ReadWav for callers that handle failures: the error's text names the fault.
Result<WavSound> DecodeWav(std::span<const uint8_t> bytes);

}  // namespace tarnel
