#include <tarnel/platform/audio/NullAudioOutput.h>

#include <algorithm>
#include <cmath>

#include <tarnel/platform/audio/AudioService.h>

namespace tarnel {

namespace {
constexpr size_t kChunkFrames = 1024;
// A frame longer than this (a stall, a debugger) pulls no more than this much.
constexpr double kMostSeconds = 1;
}  // namespace

void NullAudioOutput::Advance(double realSeconds) {
  if (!(realSeconds > 0)) return;
  m_owed += std::min(realSeconds, kMostSeconds) * m_rate;
  // A hair below a whole frame counts as one: 1/60 s steps sum to whole frames.
  size_t frames = static_cast<size_t>(std::floor(m_owed + 1e-6));
  m_owed = std::max(0.0, m_owed - static_cast<double>(frames));
  m_buffer.resize(2 * kChunkFrames);
  while (frames > 0) {
    const size_t n = std::min(frames, kChunkFrames);
    m_audio.Render(std::span<float>(m_buffer.data(), 2 * n));
    frames -= n;
  }
}

}  // namespace tarnel
