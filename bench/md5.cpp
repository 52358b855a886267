// Speed of MD5::MD5Sum over 1 KiB against a direct libcrypto digest of the same bytes turned
// into the same hex text; limit: ratio <= 1.1.
// Each benchmark iteration times a batch of the subject and a batch of the reference back to
// back, taking turns at going first; the figure is the median of the batches' ratios, so a
// clock or load change during the run moves both sides alike. Exits 1 when it misses the limit.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <ratio>
#include <string>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"
#include "game/Common/MD5.h"

namespace {

namespace bench = tarnel::bench;

constexpr int kBatch = 64;
constexpr double kLimit = 1.1;

std::vector<uint8_t> Kibibyte() {
  std::mt19937 random(1321);
  std::vector<uint8_t> bytes(1024);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

std::u16string Hex(const unsigned char* digest, unsigned int length) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::u16string out(2 * length, u'0');
  for (unsigned int i = 0; i < length; ++i) {
    out[2 * i] = static_cast<char16_t>(kHex[digest[i] >> 4]);
    out[2 * i + 1] = static_cast<char16_t>(kHex[digest[i] & 0x0F]);
  }
  return out;
}

// What any caller has to do at least: one digest call and the hex digits.
std::u16string DirectMd5Hex(const std::vector<uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  return Hex(digest, length);
}

// The floor: the algorithm fetched once and one context reused, as a hand-tuned caller would.
std::u16string ReusedContextMd5Hex(const std::vector<uint8_t>& bytes) {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  static EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestInit_ex2(context, md, nullptr);
  EVP_DigestUpdate(context, bytes.data(), bytes.size());
  EVP_DigestFinal_ex(context, digest, &length);
  return Hex(digest, length);
}

// Sets the program's counters: the median ratio and each side's median nanoseconds per call.
template <typename Subject, typename Reference>
void RunPairs(benchmark::State& state, Subject subject, Reference reference) {
  const bench::PairedTimes times =
      bench::RunPairs<std::nano>(state, {.batch = kBatch}, subject, reference);
  state.counters["ratio"] = times.ratio;
  state.counters["MD5Sum_ns"] = times.subject;
  state.counters["reference_ns"] = times.reference;
}

void BM_MD5SumVsDirectEvp(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Kibibyte();
  if (MD5::MD5Sum(bytes) != DirectMd5Hex(bytes)) {
    state.SkipWithError("MD5Sum and the direct digest disagree");
    return;
  }
  RunPairs(
      state, [&] { benchmark::DoNotOptimize(MD5::MD5Sum(bytes)); },
      [&] { benchmark::DoNotOptimize(DirectMd5Hex(bytes)); });
}
BENCHMARK(BM_MD5SumVsDirectEvp)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Not judged: shows what is left between MD5Sum and the floor.
void BM_MD5SumVsReusedContext(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Kibibyte();
  RunPairs(
      state, [&] { benchmark::DoNotOptimize(MD5::MD5Sum(bytes)); },
      [&] { benchmark::DoNotOptimize(ReusedContextMd5Hex(bytes)); });
}
BENCHMARK(BM_MD5SumVsReusedContext)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  limits.Check("MD5Sum(1 KiB) / direct EVP digest + hex",
               figures.Counter("BM_MD5SumVsDirectEvp", "ratio"), kLimit, "x");
  if (const auto floor = figures.Counter("BM_MD5SumVsReusedContext", "ratio"))
    std::printf("MD5Sum(1 KiB) / reused-context digest + hex: ratio %.3f (for information)\n",
                *floor);
  return limits.ExitCode();
}
