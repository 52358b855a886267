/*
 * Turns decoded 16-bit samples into float samples at the mixer's rate, keeping the channels
 * interleaved and no state between calls.
 */
#include <tarnel/platform/audio/SoundClip.h>

#include <cmath>

#include <tarnel/platform/audio/WavReader.h>

namespace tarnel {

SoundClip MakeClip(std::string name, const WavSound& wav, int sampleRate) {
  SoundClip clip;
  clip.name = std::move(name);
  clip.channels = wav.channels;
  const size_t inFrames = wav.frames();
  // A sound without frames or a usable rate gives a clip with its name and channels but no
  // samples; this also keeps `inFrames - 1` below from wrapping.
  if (inFrames == 0 || wav.sampleRate <= 0 || sampleRate <= 0) return clip;
  constexpr float kScale = 1.0f / 32768.0f;
  if (wav.sampleRate == sampleRate) {
    clip.samples.resize(wav.samples.size());
    for (size_t i = 0; i < wav.samples.size(); ++i) clip.samples[i] = wav.samples[i] * kScale;
    return clip;
  }
  const double step = static_cast<double>(wav.sampleRate) / sampleRate;
  // Three frames from 22050 to 44100 Hz: step 0.5, floor(2 / 0.5) + 1 = 5 frames, read at 0, 0.5,
  // 1, 1.5 and 2.
  const size_t outFrames =
      static_cast<size_t>(std::floor(static_cast<double>(inFrames - 1) / step)) + 1;
  clip.samples.resize(outFrames * clip.channels);
  for (size_t f = 0; f < outFrames; ++f) {
    const double at = f * step;
    const size_t i = static_cast<size_t>(at);
    const size_t next = i + 1 < inFrames ? i + 1 : i;
    const float t = static_cast<float>(at - static_cast<double>(i));
    for (int c = 0; c < clip.channels; ++c) {
      const float a = wav.samples[i * clip.channels + c] * kScale;
      const float b = wav.samples[next * clip.channels + c] * kScale;
      clip.samples[f * clip.channels + c] = a + (b - a) * t;
    }
  }
  return clip;
}

}  // namespace tarnel
