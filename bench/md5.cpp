// Speed of the game's MD5 against the least a caller can do, in the same run; limit 1.1x each:
//  - MD5Sum of an 80-character signature text (UTF-16, as the game holds it) vs the algorithm
//    fetched once and one context reused, the text converted to UTF-8 into a reused buffer,
//    and the hex digits;
//  - MD5Sum of 1 KiB of bytes vs the same reused-context digest and hex digits.
// Each benchmark iteration times a batch of the subject and a batch of the floor back to back,
// taking turns at going first; the figure is the median of the batches' ratios, so a clock or
// load change during the run moves both sides alike. Exits 1 when a limit is missed.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <ratio>
#include <string>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/game/Common/MD5.h>
#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"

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

// A score signature's text: name, score, the 46-character post salt, version and device id.
std::u16string SignatureText() {
  std::u16string text = u"Player12345";
  text += u"_EC(_TY;f}>e=uoP%hs6Q0!6nxouAY,LYd4NuBKg{*b%RQ";
  text += u"1.0";
  while (text.size() < 80) text += u'a' + static_cast<char16_t>(text.size() % 26);
  return text;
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

// The floor: the algorithm fetched once and one context reused, as a hand-tuned caller would.
std::u16string ReusedContextMd5Hex(const void* bytes, size_t size) {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  static EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestInit_ex2(context, md, nullptr);
  EVP_DigestUpdate(context, bytes, size);
  EVP_DigestFinal_ex(context, digest, &length);
  return Hex(digest, length);
}

// The text's UTF-8 bytes into a buffer the caller keeps: the conversion any caller must make.
size_t Utf8Into(std::u16string_view text, std::string& out) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size())
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (cp < 0x80) {
      out[n++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      out[n++] = static_cast<char>(0xC0 | cp >> 6);
      out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out[n++] = static_cast<char>(0xE0 | cp >> 12);
      out[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out[n++] = static_cast<char>(0xF0 | cp >> 18);
      out[n++] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return n;
}

// Sets the counters: the median ratio and each side's median nanoseconds per call.
template <typename Subject, typename Reference>
void RunPairs(benchmark::State& state, Subject subject, Reference reference) {
  const bench::PairedTimes times =
      bench::RunPairs<std::nano>(state, {.batch = kBatch}, subject, reference);
  state.counters["ratio"] = times.ratio;
  state.counters["MD5Sum_ns"] = times.subject;
  state.counters["floor_ns"] = times.reference;
}

void BM_SignatureTextVsReusedContext(benchmark::State& state) {
  const std::u16string text = SignatureText();
  std::string buffer(3 * text.size(), '\0');
  auto floor = [&] {
    const size_t n = Utf8Into(text, buffer);
    return ReusedContextMd5Hex(buffer.data(), n);
  };
  if (tarnel::game::MD5::MD5Sum(text) != floor()) {
    state.SkipWithError("MD5Sum and the floor disagree");
    return;
  }
  RunPairs(
      state, [&] { benchmark::DoNotOptimize(tarnel::game::MD5::MD5Sum(text)); },
      [&] { benchmark::DoNotOptimize(floor()); });
}
BENCHMARK(BM_SignatureTextVsReusedContext)->Iterations(4000)->Unit(benchmark::kMicrosecond);

void BM_KibibyteVsReusedContext(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Kibibyte();
  if (tarnel::game::MD5::MD5Sum(bytes) != ReusedContextMd5Hex(bytes.data(), bytes.size())) {
    state.SkipWithError("MD5Sum and the floor disagree");
    return;
  }
  RunPairs(
      state, [&] { benchmark::DoNotOptimize(tarnel::game::MD5::MD5Sum(bytes)); },
      [&] { benchmark::DoNotOptimize(ReusedContextMd5Hex(bytes.data(), bytes.size())); });
}
BENCHMARK(BM_KibibyteVsReusedContext)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  limits.Check("MD5Sum(80-character text) / reused-context floor",
               figures.Counter("BM_SignatureTextVsReusedContext", "ratio"), kLimit, "x");
  limits.Check("MD5Sum(1 KiB) / reused-context floor",
               figures.Counter("BM_KibibyteVsReusedContext", "ratio"), kLimit, "x");
  return limits.ExitCode();
}
