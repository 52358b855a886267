// Speed of reading a text table, against its limit in the same run:
//   GTXTStorage::ReadTXT of a table of about 1 MiB of text, every row cloned and filled (the
//   rows are kept, as a storage keeps them, and freed outside the timing)
//   vs a bare zlib inflate of the same gzip member plus one pass that splits lines and tabs
//   ratio <= 1.3
// Also shown, without a limit: the whole load into GTXTStorageLoc (the map by id).
// A ratio comes from pairs run back to back, taking turns at going first, and is the ratio of
// the two sides' median times. Exits 1 when the ratio misses its limit.

#define ZLIB_CONST
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/Loc/Export/GTXTStorageLoc.h"
#include "game/Loc/Export/TXTFactory.h"
#include "game/Loc/Export/txt/GTXTStorage.h"
#include "game/Loc/Export/txt/TXTFile.h"

namespace {

using g::txt::TXTFactory;
using g::txt::TXTFile;

// About 1 MiB of table text made of the shipped tables' rows under new ids, so it holds the
// same mix of ASCII, Cyrillic, CJK and Arabic text as the real ones and compresses like them.
std::string MakeTable() {
  std::vector<std::string> texts;
  for (const char* language : {"en", "zh", "zh_tw", "jp", "ko", "fr", "ru", "de", "ar"}) {
    std::ifstream in(std::filesystem::path(TARNEL_SOURCE_DIR) / "assets" / "loc" /
                     (std::string("loc_") + language + ".tsv"));
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line))
      if (size_t tab = line.find('\t'); tab != std::string::npos)
        texts.push_back(line.substr(tab + 1));
  }
  if (texts.empty()) texts.push_back("the shipped tables were not found");
  std::string text = "id\tval\n";
  for (size_t row = 0; text.size() < (1u << 20); ++row)
    text += "text_" + std::to_string(row) + '\t' + texts[row % texts.size()] + '\n';
  return text;
}

struct Payload {
  std::string text = MakeTable();
  std::vector<uint8_t> file = TXTFile::Pack(std::vector<uint8_t>(text.begin(), text.end()),
                                            TXTFile::kDefaultMaskA, TXTFile::kDefaultMaskB);
  // The gzip member the file holds, unscrambled: what the reference inflates.
  std::vector<uint8_t> member = [this] {
    std::vector<uint8_t> bytes(file.begin() + 2, file.end());
    TXTFile::Scramble(bytes, static_cast<int8_t>(file[0]), static_cast<int8_t>(file[1]));
    return bytes;
  }();
};

const Payload& TablePayload() {
  static const Payload payload;
  return payload;
}

// The localisation row filler, as the loaders use it.
void FillLoc(g::txt::GTXT& row, std::span<const std::u16string>,
             std::span<const std::u16string> data) {
  auto& loc = static_cast<TXTFactory::TXTloc&>(row);
  loc.id = data[0];
  loc.val = data[1];
}

// Keeps the rows, as a game's storage does; the benchmark frees them outside the timing.
class KeepingStorage : public g::txt::GTXTStorage {
 public:
  void TxtComplete(g::txt::GTXTList dataList) override { rows = std::move(dataList); }
  g::txt::GTXTList rows;
};

double Median(std::vector<double> values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  const auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

template <typename Run>
double Microseconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

// `untimed` runs after each pair, outside both timings.
template <typename Subject, typename Reference, typename Untimed>
void RunPairs(benchmark::State& state, Subject subject, Reference reference, Untimed untimed) {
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
    untimed();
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

// The least any table reader can do: one inflate call into a buffer that already has the
// right size, then one pass that finds every line and field (kept as views, reused).
size_t InflateAndSplit(const std::vector<uint8_t>& member, std::vector<uint8_t>& raw,
                       std::vector<std::string_view>& fields) {
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  stream.next_in = member.data();
  stream.avail_in = static_cast<uInt>(member.size());
  stream.next_out = raw.data();
  stream.avail_out = static_cast<uInt>(raw.size());
  const bool done = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  inflateEnd(&stream);
  if (!done) return 0;
  std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
  size_t lines = 0;
  size_t start = 0;
  while (start < text.size()) {
    const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
    size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    std::string_view line = text.substr(start, end - start);
    fields.clear();
    size_t at = 0;
    while (true) {
      size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    benchmark::DoNotOptimize(fields.data());
    ++lines;
    start = end + 1;
  }
  return lines;
}

void BM_ReadTXTVsInflateAndSplit(benchmark::State& state) {
  const Payload& payload = TablePayload();
  std::vector<uint8_t> raw(payload.text.size());
  std::vector<std::string_view> fields;
  const size_t lines = InflateAndSplit(payload.member, raw, fields);
  KeepingStorage check;
  g::txt::GTXTStorage::ReadTXT(payload.file, check, TXTFactory::TXTloc(), FillLoc);
  if (lines == 0 || check.rows.size() + 1 != lines) {
    state.SkipWithError("the reader and the reference disagree on the table");
    return;
  }
  const g::txt::ReadRowExecuter executer = FillLoc;
  size_t rows = 0;
  KeepingStorage storage;
  RunPairs(
      state,
      [&] {
        g::txt::GTXTStorage::ReadTXT(payload.file, storage, TXTFactory::TXTloc(), executer);
        rows = storage.rows.size();
      },
      [&] { benchmark::DoNotOptimize(InflateAndSplit(payload.member, raw, fields)); },
      [&] { storage.rows.clear(); });
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["text_KiB"] = static_cast<double>(payload.text.size()) / 1024.0;
}

// The whole load a game start makes (reader, map by id), for the figures; no limit.
void BM_LoadIntoGTXTStorageLoc(benchmark::State& state) {
  const Payload& payload = TablePayload();
  const g::txt::ReadRowExecuter executer = FillLoc;
  for (auto _ : state) {
    GTXTStorageLoc storage;
    g::txt::GTXTStorage::ReadTXT(payload.file, storage, TXTFactory::TXTloc(), executer);
    benchmark::DoNotOptimize(storage.mDataDic.size());
  }
}

class Collector : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      for (const char* counter : {"ratio", "subject_us", "reference_us"})
        if (auto it = run.counters.find(counter); it != run.counters.end())
          m_figures[run.run_name.function_name + "/" + counter] = it->second.value;
    }
  }
  double Figure(const std::string& name) const {
    const auto it = m_figures.find(name);
    return it == m_figures.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
  }

 private:
  std::map<std::string, double> m_figures;
};

}  // namespace

BENCHMARK(BM_ReadTXTVsInflateAndSplit)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoGTXTStorageLoc)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const double ratio = collector.Figure("BM_ReadTXTVsInflateAndSplit/ratio");
  const bool ok = ratio <= 1.3;  // NaN (a benchmark that failed) is not OK
  std::printf("ReadTXT %.0f us, inflate + split %.0f us: ratio %.3g (limit 1.3) %s\n",
              collector.Figure("BM_ReadTXTVsInflateAndSplit/subject_us"),
              collector.Figure("BM_ReadTXTVsInflateAndSplit/reference_us"), ratio,
              ok ? "OK" : "FAIL");
  return ok ? 0 : 1;
}
