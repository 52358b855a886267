/*
 * Keeps the playing voices in the order they started and sums them into a buffer on request. Mix
 * clears the buffer, lets Add put in each voice that is not held, drops the voices that Add
 * reports as ended and clips the sum. The int16 form mixes into m_scratch first and converts from
 * there.
 */
#include <tarnel/platform/audio/Mixer.h>

#include <algorithm>
#include <cmath>

namespace tarnel {

namespace {

float Clean(float gain) {
  // Negative gains become 0, but there is no upper limit; Mix clips the sum instead.
  return std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
}

}  // namespace

Mixer::VoiceId Mixer::Play(std::shared_ptr<const SoundClip> clip, float gain, bool loop) {
  if (!clip || clip->frames() == 0) return 0;
  if (m_voices.size() >= kMaxVoices) {
    auto oldest =
        std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.loop; });
    // New voices go to the back, so the first match is the oldest.
    m_voices.erase(oldest != m_voices.end() ? oldest : m_voices.begin());
  }
  m_voices.push_back(
      {.id = ++m_nextId, .clip = std::move(clip), .gain = Clean(gain), .loop = loop});
  return m_nextId;
}

void Mixer::Stop(VoiceId voice) {
  std::erase_if(m_voices, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::StopAll() {
  m_voices.clear();
}

bool Mixer::playing(VoiceId voice) const {
  return std::any_of(m_voices.begin(), m_voices.end(),
                     [&](const Voice& v) { return v.id == voice; });
}

void Mixer::SetGain(VoiceId voice, float gain) {
  for (Voice& v : m_voices)
    if (v.id == voice) v.gain = Clean(gain);
}

void Mixer::SetMasterGain(float gain) {
  m_master = Clean(gain);
}

void Mixer::Hold() {
  for (Voice& v : m_voices) v.held = true;
}

void Mixer::Release() {
  for (Voice& v : m_voices) v.held = false;
}

bool Mixer::Add(Voice& voice, float* out, size_t frames) const {
  const SoundClip& clip = *voice.clip;
  const size_t length = clip.frames();
  const float gain = voice.gain * m_master;
  const float* samples = clip.samples.data();
  while (frames > 0) {
    // Position stays below length between rounds, and Play refuses empty clips, so n is at least 1
    // and the loop ends. A looping clip of 100 frames at position 90, asked for 32, adds 10, wraps
    // to 0 and adds 22.
    const size_t n = std::min(frames, length - voice.position);
    if (clip.channels == 1) {
      const float* in = samples + voice.position;
      for (size_t i = 0; i < n; ++i) {
        const float s = gain * in[i];
        out[2 * i] += s;
        out[2 * i + 1] += s;
      }
    } else {
      // Position counts frames, and a stereo frame is two samples.
      const float* in = samples + 2 * voice.position;
      for (size_t i = 0; i < 2 * n; ++i) out[i] += gain * in[i];
    }
    out += 2 * n;
    frames -= n;
    voice.position += n;
    if (voice.position == length) {
      if (!voice.loop) return false;
      voice.position = 0;
    }
  }
  return true;
}

void Mixer::Mix(std::span<float> stereo) {
  const size_t frames = stereo.size() / 2;
  std::fill(stereo.begin(), stereo.end(), 0.0f);
  // The held test comes first, so a held voice is neither advanced nor erased.
  std::erase_if(m_voices, [&](Voice& v) { return !v.held && !Add(v, stereo.data(), frames); });
  for (float& s : stereo) s = std::clamp(s, -1.0f, 1.0f);
}

void Mixer::Mix(std::span<int16_t> stereo) {
  m_scratch.resize(stereo.size());
  Mix(std::span<float>(m_scratch));
  // The samples are already within -1..1, so the result fits: 1 gives 32767 and 0.5 gives 16383.5,
  // rounded to 16384.
  for (size_t i = 0; i < stereo.size(); ++i)
    stereo[i] = static_cast<int16_t>(std::lround(m_scratch[i] * 32767.0f));
}

}  // namespace tarnel
