#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnel {

struct WavSound;

// A sound ready to mix: float samples in -1..1 at the mixer's rate, one or two channels
// interleaved. Made once when a sound is first played and shared by every voice that plays it.
struct SoundClip {
  std::string name;
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The WAV's samples as floats at `sampleRate` (linear interpolation when the rates differ:
// the game's sounds are short and made for 22.05 or 44.1 kHz, where that is inaudible).
SoundClip MakeClip(std::string name, const WavSound& wav, int sampleRate);

}  // namespace tarnel
