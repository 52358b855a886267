// Speed of the text-table utilities, each against its limit in the same run:
//   DecompressBytes vs a bare zlib inflate of the same member   ratio <= 1.15
//   GByteBuf::WriteInt loop vs a plain scalar store loop         ratio <= 2
//   GRandom::nextInt                                             <= 3 ns per call
// A ratio comes from pairs run back to back (subject and reference, taking turns at going
// first) and is the ratio of the two sides' median times, so a machine whose clock or load
// changes during the run moves both sides alike. Exits 1 when a figure misses its limit.

#define ZLIB_CONST
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/Loc/Export/txt/utils/GByteBuf.h"
#include "game/Loc/Export/txt/utils/GCompressUtil.h"
#include "game/Loc/Export/txt/utils/GRandom.h"

namespace {

using g::utils::GByteBuf;
using g::utils::GCompressUtil;
using g::utils::GRandom;

// About 1 MiB of a localisation table: an id and a sentence of words per line, as UTF-8 with
// some accented words, so it compresses like a real table (about 5:1) and not like noise.
std::vector<uint8_t> MakeTable() {
  static const std::array<const char*, 24> words = {
      "the",   "score", "player", "board",  "menu",  "lévél",  "touch", "again",
      "ready", "best",  "upload", "failed", "name",  "world",  "über",  "quick",
      "start", "pause", "resume", "share",  "video", "reward", "ñandú", "connection"};
  GRandom random(20240601);
  std::string text = "id\ttext\n";
  for (int row = 0; text.size() < (1u << 20); ++row) {
    text += "TXT_" + std::to_string(row) + '\t';
    const int count = 3 + random.nextInt(12);
    for (int w = 0; w < count; ++w) {
      if (w > 0) text += ' ';
      text += words[static_cast<size_t>(random.nextInt(static_cast<int32_t>(words.size())))];
    }
    text += ".\n";
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

struct Payload {
  std::vector<uint8_t> plain = MakeTable();
  std::vector<uint8_t> member = GCompressUtil::Compress(plain);
};

double Median(std::vector<double> values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  const auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

const Payload& TablePayload() {
  static const Payload payload;
  return payload;
}

template <typename Run>
double Microseconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

// Times `subject` and `reference` back to back once per benchmark iteration, taking turns at
// going first so that neither gains from the state the other leaves, and reports the ratio of
// their median times with the median time of each side in microseconds.
template <typename Subject, typename Reference>
void RunPairs(benchmark::State& state, Subject subject, Reference reference) {
  std::vector<double> subjectTimes, referenceTimes;
  bool subjectFirst = true;
  for (auto _ : state) {
    double a;
    double b;
    if (subjectFirst) {
      a = Microseconds(subject);
      b = Microseconds(reference);
    } else {
      b = Microseconds(reference);
      a = Microseconds(subject);
    }
    subjectFirst = !subjectFirst;
    subjectTimes.push_back(a);
    referenceTimes.push_back(b);
  }
  const double subjectMedian = Median(subjectTimes);
  const double referenceMedian = Median(referenceTimes);
  state.counters["ratio"] = subjectMedian / referenceMedian;
  state.counters["subject_us"] = subjectMedian;
  state.counters["reference_us"] = referenceMedian;
}

// The reference is the least any gzip reader can do: one inflate call into a buffer that
// already has the right size.
void BM_DecompressBytesVsInflate(benchmark::State& state) {
  const Payload& payload = TablePayload();
  if (GCompressUtil::DecompressBytes(payload.member) != payload.plain) {
    state.SkipWithError("DecompressBytes does not restore the table");
    return;
  }
  std::vector<uint8_t> raw(payload.plain.size());
  bool inflated = true;
  RunPairs(
      state,
      [&] {
        std::vector<uint8_t> out = GCompressUtil::DecompressBytes(payload.member);
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        z_stream stream{};
        inflateInit2(&stream, 15 + 16);
        stream.next_in = payload.member.data();
        stream.avail_in = static_cast<uInt>(payload.member.size());
        stream.next_out = raw.data();
        stream.avail_out = static_cast<uInt>(raw.size());
        inflated &= inflate(&stream, Z_FINISH) == Z_STREAM_END;
        inflateEnd(&stream);
        benchmark::DoNotOptimize(raw.data());
      });
  if (!inflated) state.SkipWithError("inflate failed");
  state.counters["plain_per_gzip"] =
      static_cast<double>(payload.plain.size()) / static_cast<double>(payload.member.size());
}

constexpr int32_t kInts = 2048;

// Big-endian stores at a running position into a raw array: what WriteInt does without its
// bookkeeping. Kept scalar, because a chain of WriteInt calls stores one value at a time and
// could never be vectorised; a vectorised reference would measure SIMD, not WriteInt.
#if defined(__clang__)
#define TARNEL_SCALAR_LOOP \
  _Pragma("clang loop vectorize(disable) interleave(disable) unroll(disable)")
#define TARNEL_NO_VECTORIZE
#else
#define TARNEL_SCALAR_LOOP
#define TARNEL_NO_VECTORIZE __attribute__((optimize("no-tree-vectorize")))
#endif

[[gnu::noinline]] TARNEL_NO_VECTORIZE void StorePlain(uint8_t* to) {
  size_t at = 0;
  TARNEL_SCALAR_LOOP
  for (int32_t i = 0; i < kInts; ++i) {
    const uint32_t image = __builtin_bswap32(static_cast<uint32_t>(i * 40503));
    std::memcpy(to + at, &image, 4);
    at += 4;
  }
}

// As a serialiser would write a record: the buffer comes by reference.
[[gnu::noinline]] void WriteInts(GByteBuf& buf) {
  buf.Clear();
  for (int32_t i = 0; i < kInts; ++i) buf.WriteInt(i * 40503);
}

void BM_WriteIntVsPlainStore(benchmark::State& state) {
  GByteBuf buf(kInts * 4);
  std::vector<uint8_t> raw(kInts * 4);
  RunPairs(
      state,
      [&] {
        WriteInts(buf);
        benchmark::DoNotOptimize(buf.GetBytes()->data());
        benchmark::ClobberMemory();
      },
      [&] {
        StorePlain(raw.data());
        benchmark::DoNotOptimize(raw.data());
        benchmark::ClobberMemory();
      });
  if (buf.GetCopy() != raw) state.SkipWithError("WriteInt stored other bytes");
}

void BM_NextInt(benchmark::State& state) {
  GRandom random(42);
  for (auto _ : state) benchmark::DoNotOptimize(random.nextInt());
}

// Keeps the figures that the limits are checked against, beside the usual console output.
class Collector : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      if (run.error_occurred || run.iterations == 0) {
        m_figures[run.run_name.function_name] = std::numeric_limits<double>::quiet_NaN();
        continue;
      }
      const auto ratio = run.counters.find("ratio");
      const double figure = ratio != run.counters.end() ? ratio->second.value
                                                        : run.real_accumulated_time * 1e9 /
                                                              static_cast<double>(run.iterations);
      // Of repetitions the fastest counts: a busy machine only ever slows a figure down.
      auto [it, added] = m_figures.emplace(run.run_name.function_name, figure);
      if (!added) it->second = std::min(it->second, figure);
    }
  }
  // A pair's median ratio, or a single benchmark's fastest nanoseconds per iteration; NaN
  // for a benchmark that failed, nothing for one that a filter left out.
  std::optional<double> Figure(const std::string& name) const {
    const auto it = m_figures.find(name);
    if (it == m_figures.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, double> m_figures;
};

bool Judge(const char* what, std::optional<double> value, double limit, const char* unit) {
  if (!value) return true;
  const bool ok = *value <= limit;  // NaN (a benchmark that failed) is not OK
  std::printf("%s %.3g%s (limit %.3g%s) %s\n", what, *value, unit, limit, unit, ok ? "OK" : "FAIL");
  return ok;
}

}  // namespace

BENCHMARK(BM_DecompressBytesVsInflate)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteIntVsPlainStore)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextInt)->Repetitions(3)->MinTime(0.3);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  bool ok = true;
  ok &= Judge("DecompressBytes/inflate ratio", collector.Figure("BM_DecompressBytesVsInflate"),
              1.15, "");
  ok &= Judge("WriteInt/plain store ratio", collector.Figure("BM_WriteIntVsPlainStore"), 2.0, "");
  ok &= Judge("GRandom::nextInt", collector.Figure("BM_NextInt"), 3.0, " ns");
  return ok ? 0 : 1;
}
