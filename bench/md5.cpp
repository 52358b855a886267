// Speed of MD5::MD5Sum over 1 KiB against a direct libcrypto digest of the same bytes turned
// into the same hex text; limit: ratio <= 1.1.
// Each benchmark iteration times a batch of the subject and a batch of the reference back to
// back, taking turns at going first; the figure is the median of the batches' ratios, so a
// clock or load change during the run moves both sides alike. Exits 1 when it misses the limit.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "game/Common/MD5.h"

namespace {

constexpr int kBatch = 64;
constexpr double kLimit = 1.1;

std::vector<uint8_t> Kibibyte() {
  std::mt19937 random(1321);
  std::vector<uint8_t> bytes(1024);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// What any caller has to do at least: one digest call and the hex digits.
std::u16string DirectMd5Hex(const std::vector<uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::u16string out(2 * length, u'0');
  for (unsigned int i = 0; i < length; ++i) {
    out[2 * i] = static_cast<char16_t>(kHex[digest[i] >> 4]);
    out[2 * i + 1] = static_cast<char16_t>(kHex[digest[i] & 0x0F]);
  }
  return out;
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
  static constexpr char kHex[] = "0123456789abcdef";
  std::u16string out(2 * length, u'0');
  for (unsigned int i = 0; i < length; ++i) {
    out[2 * i] = static_cast<char16_t>(kHex[digest[i] >> 4]);
    out[2 * i + 1] = static_cast<char16_t>(kHex[digest[i] & 0x0F]);
  }
  return out;
}

template <typename Run>
double BatchNanoseconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kBatch; ++i) run();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
             .count() /
         kBatch;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

template <typename Subject, typename Reference>
double RunPairs(benchmark::State& state, Subject subject, Reference reference) {
  std::vector<double> ratios, subjectTimes, referenceTimes;
  bool subjectFirst = true;
  for (auto _ : state) {
    double a, b;
    if (subjectFirst) {
      a = BatchNanoseconds(subject);
      b = BatchNanoseconds(reference);
    } else {
      b = BatchNanoseconds(reference);
      a = BatchNanoseconds(subject);
    }
    subjectFirst = !subjectFirst;
    subjectTimes.push_back(a);
    referenceTimes.push_back(b);
    ratios.push_back(a / b);
  }
  const double ratio = Median(ratios);
  state.counters["ratio"] = ratio;
  state.counters["MD5Sum_ns"] = Median(subjectTimes);
  state.counters["reference_ns"] = Median(referenceTimes);
  return ratio;
}

double g_ratio = 0;
double g_floorRatio = 0;

void BM_MD5SumVsDirectEvp(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Kibibyte();
  if (MD5::MD5Sum(bytes) != DirectMd5Hex(bytes)) {
    state.SkipWithError("MD5Sum and the direct digest disagree");
    return;
  }
  g_ratio = RunPairs(
      state, [&] { benchmark::DoNotOptimize(MD5::MD5Sum(bytes)); },
      [&] { benchmark::DoNotOptimize(DirectMd5Hex(bytes)); });
}
BENCHMARK(BM_MD5SumVsDirectEvp)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Not judged: shows what is left between MD5Sum and the floor.
void BM_MD5SumVsReusedContext(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Kibibyte();
  g_floorRatio = RunPairs(
      state, [&] { benchmark::DoNotOptimize(MD5::MD5Sum(bytes)); },
      [&] { benchmark::DoNotOptimize(ReusedContextMd5Hex(bytes)); });
}
BENCHMARK(BM_MD5SumVsReusedContext)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool ok = g_ratio > 0 && g_ratio <= kLimit;
  std::printf("MD5Sum(1 KiB) / direct EVP digest + hex: ratio %.3f (limit %.2f) %s\n", g_ratio,
              kLimit, ok ? "ok" : "MISSED");
  std::printf("MD5Sum(1 KiB) / reused-context digest + hex: ratio %.3f (for information)\n",
              g_floorRatio);
  return ok ? 0 : 1;
}
