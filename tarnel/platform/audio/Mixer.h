#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <tarnel/platform/audio/SoundClip.h>

namespace tarnel {

// Sums the voices that play into a stereo buffer, channels interleaved (left, right).
//
// Each voice plays one clip from its start with its own gain; a mono clip goes to both
// channels alike. A voice that reaches the clip's end stops, unless it loops, when it goes on
// from the start in the same buffer. The sum is scaled by the master gain and clipped to
// -1..1 (the int16 output to -32767..32767), so loud sounds together saturate instead of
// wrapping around. Held voices (Hold) neither sound nor advance until Release.
//
// Not thread-safe: the audio service locks around every call, since a device's callback mixes
// on the device's thread.
class Mixer {
 public:
  using VoiceId = uint64_t;
  // Voices beyond this drop the oldest voice that does not loop (or the oldest of all).
  static constexpr size_t kMaxVoices = 32;

  explicit Mixer(int sampleRate) : m_sampleRate(sampleRate) {}

  int sampleRate() const { return m_sampleRate; }

  // Starts a voice; 0 for an empty clip, which never sounds.
  VoiceId Play(std::shared_ptr<const SoundClip> clip, float gain, bool loop);
  void Stop(VoiceId voice);
  void StopAll();
  bool playing(VoiceId voice) const;
  size_t voiceCount() const { return m_voices.size(); }
  void SetGain(VoiceId voice, float gain);

  float masterGain() const { return m_master; }
  void SetMasterGain(float gain);

  // Holds every voice playing now; voices started later play. Release lets the held go on.
  void Hold();
  void Release();

  // Writes `stereo.size() / 2` frames (an odd last sample is left silent).
  void Mix(std::span<float> stereo);
  void Mix(std::span<int16_t> stereo);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const SoundClip> clip;
    size_t position = 0;  // in frames
    float gain = 1;
    bool loop = false;
    bool held = false;
  };
  // Adds the voice's next frames to `out`; false when the voice has ended.
  bool Add(Voice& voice, float* out, size_t frames) const;

  int m_sampleRate;
  float m_master = 1;
  VoiceId m_nextId = 0;
  std::vector<Voice> m_voices;
  std::vector<float> m_scratch;
};

}  // namespace tarnel
