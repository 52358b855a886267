// Fuzzes the WAV reader, which reads sound files from the assets: ReadWav must end in a
// WavError or a sound that keeps its invariants (whole frames, the rates and channel counts it
// plays, no more frames than the bytes held), DecodeWav must agree with it, and a sound it
// read must convert to a clip at the mixing rate and mix without leaving -1..1.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include <tarnel/platform/audio/Mixer.h>
#include <tarnel/platform/audio/SoundClip.h>
#include <tarnel/platform/audio/WavReader.h>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const tarnel::Result<tarnel::WavSound> decoded = tarnel::DecodeWav(bytes);
  tarnel::WavSound sound;
  try {
    sound = tarnel::ReadWav(bytes);
  } catch (const tarnel::WavError&) {
    Require(!decoded);
    return 0;
  }
  Require(decoded && decoded->samples == sound.samples);
  Require(sound.channels == 1 || sound.channels == 2);
  Require(sound.sampleRate >= 8000 && sound.sampleRate <= 192000);
  Require(sound.samples.size() % sound.channels == 0);
  Require(sound.samples.size() <= size);  // at least a byte a sample
  Require(sound.frames() <= tarnel::kMaxWavFrames);

  // Long sounds are cut so that one input stays fast; the conversion is the same.
  if (sound.samples.size() > 4096) sound.samples.resize(4096 - 4096 % sound.channels);
  auto clip = std::make_shared<tarnel::SoundClip>(tarnel::MakeClip("fuzz", sound, 44100));
  for (float s : clip->samples) Require(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
  tarnel::Mixer mixer(44100);
  mixer.Play(clip, 1.0f, true);
  mixer.Play(clip, 3.0f, false);
  std::vector<float> out(2 * 512);
  mixer.Mix(std::span<float>(out));
  for (float s : out) Require(s >= -1.0f && s <= 1.0f);
  return 0;
}
