#pragma once

#include <vector>

#include <tarnel/platform/audio/AudioOutput.h>

namespace tarnel {

class AudioService;

// No device: each frame pulls as many frames of the mix as the frame's real seconds hold and
// drops them, so voices advance (and end) on the engine's clock, virtual or not.
class NullAudioOutput : public AudioOutput {
 public:
  NullAudioOutput(AudioService& audio, int sampleRate) : m_audio(audio), m_rate(sampleRate) {}

  std::string_view name() const override { return "null"; }
  void Advance(double realSeconds) override;

 private:
  AudioService& m_audio;
  int m_rate;
  double m_owed = 0;  // frames due but not yet pulled (the fraction of a frame)
  std::vector<float> m_buffer;
};

}  // namespace tarnel
