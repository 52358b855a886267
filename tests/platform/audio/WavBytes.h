#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnel::test {

// A RIFF WAVE file built chunk by chunk, so that a test can break any part of it.
struct WavBytes {
  std::vector<uint8_t> bytes;

  void Tag(const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }
  void U16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Chunk(const char* tag, const std::vector<uint8_t>& body, int claimed = -1) {
    Tag(tag);
    U32(claimed < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(claimed));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (body.size() % 2) bytes.push_back(0);
  }
  static std::vector<uint8_t> Format(int channels, int rate, int bits, int tag = 1) {
    WavBytes f;
    f.U16(tag);
    f.U16(channels);
    f.U32(rate);
    f.U32(rate * channels * bits / 8);
    f.U16(channels * bits / 8);
    f.U16(bits);
    return f.bytes;
  }
  static std::vector<uint8_t> Samples16(const std::vector<int16_t>& samples) {
    WavBytes d;
    for (int16_t s : samples) d.U16(static_cast<uint16_t>(s));
    return d.bytes;
  }
  // "RIFF" with a size, "WAVE", then the chunks.
  static WavBytes Riff() {
    WavBytes w;
    w.Tag("RIFF");
    w.U32(0);
    w.Tag("WAVE");
    return w;
  }
  std::vector<uint8_t> Done() {
    const uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return bytes;
  }
  // A whole 16-bit file of `samples` (interleaved when stereo).
  static std::vector<uint8_t> Pcm16(int channels, int rate, const std::vector<int16_t>& samples) {
    WavBytes w = Riff();
    w.Chunk("fmt ", Format(channels, rate, 16));
    w.Chunk("data", Samples16(samples));
    return w.Done();
  }
};

}  // namespace tarnel::test
