// The mixer's cost for one frame of the game's sound (735 stereo frames: 1/60 s at 44.1 kHz)
// with 8 sounds playing, against a plain sum of the same samples in the same run; limit 3x.
// The sounds are the game's own (the music, the effects, resampled to the mixing rate), all
// looping so that all 8 play for the whole run. The plain sum adds each sound's next samples
// to both channels and nothing else: no gains, no loop bookkeeping, no clipping.
// Each iteration times a batch of each side back to back, taking turns at going first; the
// figure is the median of the batches' ratios. Exits 1 when the limit is missed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ratio>
#include <string>
#include <vector>

#include <tarnel/platform/audio/Mixer.h>
#include <tarnel/platform/audio/SoundClip.h>
#include <tarnel/platform/audio/WavReader.h>
#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"

namespace {

namespace bench = tarnel::bench;

constexpr int kRate = 44100;
constexpr size_t kFrameSamples = kRate / 60;  // one engine frame's worth
constexpr int kVoices = 8;
constexpr int kBatch = 32;
constexpr double kLimit = 3.0;

std::vector<std::shared_ptr<const tarnel::SoundClip>> GameSounds() {
  const std::filesystem::path folder = std::filesystem::path(TARNEL_SOURCE_DIR) / "assets/sounds";
  std::vector<std::shared_ptr<const tarnel::SoundClip>> clips;
  const char* names[kVoices] = {"music",  "hit", "new_best", "near_miss",
                                "pickup", "tap", "hit",      "new_best"};
  for (const char* name : names) {
    std::ifstream in(folder / (std::string(name) + ".wav"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    const tarnel::WavSound wav = tarnel::ReadWav(bytes);
    clips.push_back(std::make_shared<const tarnel::SoundClip>(tarnel::MakeClip(name, wav, kRate)));
  }
  return clips;
}

// The least any mixer does: each sound's next samples added to both channels.
class PlainSum {
 public:
  explicit PlainSum(std::vector<std::shared_ptr<const tarnel::SoundClip>> clips)
      : m_clips(std::move(clips)), m_positions(m_clips.size(), 0) {}

  void Sum(std::vector<float>& out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t frames = out.size() / 2;
    for (size_t v = 0; v < m_clips.size(); ++v) {
      const std::vector<float>& samples = m_clips[v]->samples;
      size_t& at = m_positions[v];
      // In runs up to the sound's end, so that the compiler can vectorise the adds.
      for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, samples.size() - at);
        float* o = out.data() + 2 * done;
        const float* in = samples.data() + at;
        for (size_t i = 0; i < n; ++i) {
          o[2 * i] += in[i];
          o[2 * i + 1] += in[i];
        }
        done += n;
        at = at + n == samples.size() ? 0 : at + n;
      }
    }
  }

 private:
  std::vector<std::shared_ptr<const tarnel::SoundClip>> m_clips;
  std::vector<size_t> m_positions;
};

void BM_MixEightSoundsVsPlainSum(benchmark::State& state) {
  const auto clips = GameSounds();
  tarnel::Mixer mixer(kRate);
  mixer.SetMasterGain(0.64f);
  for (const auto& clip : clips) mixer.Play(clip, 0.8f, true);
  PlainSum plain(clips);
  std::vector<float> mixed(2 * kFrameSamples), summed(2 * kFrameSamples);
  const bench::PairedTimes times = bench::RunPairs<std::nano>(
      state, {.batch = kBatch},
      [&] {
        mixer.Mix(std::span<float>(mixed));
        benchmark::DoNotOptimize(mixed.data());
      },
      [&] {
        plain.Sum(summed);
        benchmark::DoNotOptimize(summed.data());
      });
  if (mixer.voiceCount() != kVoices) state.SkipWithError("a voice ended");
  state.counters["ratio"] = times.ratio;
  state.counters["mix_ns"] = times.subject;
  state.counters["sum_ns"] = times.reference;
}
BENCHMARK(BM_MixEightSoundsVsPlainSum)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;
  bench::Limits limits;
  limits.Check("Mixer::Mix(8 sounds, 1/60 s) / plain sum",
               figures.Counter("BM_MixEightSoundsVsPlainSum", "ratio"), kLimit, "x");
  return limits.ExitCode();
}
