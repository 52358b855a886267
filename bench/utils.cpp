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

#include <array>
#include <cstdint>
#include <cstring>
#include <ratio>
#include <string>
#include <vector>

#include <tarnel/game/Loc/Export/txt/utils/GByteBuf.h>
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>
#include <tarnel/game/Loc/Export/txt/utils/GRandom.h>
#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"

namespace {

namespace bench = tarnel::bench;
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

const Payload& TablePayload() {
  static const Payload payload;
  return payload;
}

// One pair a benchmark iteration; a pair here is short, so the figure is the ratio of the two
// sides' median times, with each side's median in microseconds.
template <typename Subject, typename Reference>
void RunPairs(benchmark::State& state, Subject subject, Reference reference) {
  const bench::PairedTimes times = bench::RunPairs<std::micro>(state, {}, subject, reference);
  state.counters["ratio"] = times.RatioOfMedians();
  state.counters["subject_us"] = times.subject;
  state.counters["reference_us"] = times.reference;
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

}  // namespace

BENCHMARK(BM_DecompressBytesVsInflate)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteIntVsPlainStore)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextInt)->Repetitions(3)->MinTime(0.3);

int main(int argc, char** argv) {
  bench::Figures figures(benchmark::ConsoleReporter::OO_Tabular);
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  limits.Check("DecompressBytes/inflate ratio",
               figures.Counter("BM_DecompressBytesVsInflate", "ratio"), 1.15, "x");
  limits.Check("WriteInt/plain store ratio", figures.Counter("BM_WriteIntVsPlainStore", "ratio"),
               2.0, "x");
  limits.Check("GRandom::nextInt", figures.NanosecondsPerIteration("BM_NextInt"), 3.0, " ns");
  return limits.ExitCode();
}
