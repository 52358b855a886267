// Speed of reading a text table, against its limit in the same run:
//   GTXTStorage::ReadTXT of a table file of about 1 MiB of text, every row cloned and filled
//   (the rows are kept, as a storage keeps them, and freed outside the timing)
//   vs the least a reader can do with the same file: undo the scramble, one zlib inflate into
//   a buffer of the right size, one pass that splits lines and tabs, and every row's id and
//   text decoded from UTF-8 to the system's UTF-16 into one reused buffer
//   ratio <= 1.3
// Also shown, without a limit: the whole load into GTXTStorageLoc (the map by id).
// A ratio comes from pairs run back to back, taking turns at going first, and is the ratio of
// the two sides' median times. Exits 1 when the ratio misses its limit.

#define ZLIB_CONST
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ratio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include <tarnel/game/Loc/Export/txt/TXTFile.h>
#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"

namespace {

namespace bench = tarnel::bench;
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
};

const Payload& TablePayload() {
  static const Payload payload;
  return payload;
}

// Keeps the rows, as a game's storage does; the benchmark frees them outside the timing.
class KeepingStorage : public g::txt::GTXTStorage {
 public:
  void TxtComplete(g::txt::GTXTList dataList) override { rows = std::move(dataList); }
  g::txt::GTXTList rows;
};

// A row as the reference leaves it: views of its id and text in the inflated bytes.
struct RowView {
  std::string_view id;
  std::string_view text;
};

// What the reference reuses from one run to the next: the output buffer, already of the
// right size, the fields of a line, the rows and the UTF-16 texts.
struct ReferenceBuffers {
  std::vector<uint8_t> raw;
  std::vector<std::string_view> fields;
  std::vector<RowView> rows;
  std::vector<char16_t> utf16;  // every id and text, one after the other
};

// UTF-8 to UTF-16 in one pass, a malformed byte as U+FFFD: what any reader must do for each
// id and text, since the system's texts are UTF-16. `out` has room for text.size() units.
char16_t* DecodeUtf8(std::string_view text, char16_t* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      *out++ = static_cast<char16_t>(c);
      ++p;
      continue;
    }
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    bool ok = length != 0 && end - p >= length;
    for (int i = 1; ok && i < length; ++i) ok = (p[i] & 0xC0) == 0x80;
    if (!ok) {
      *out++ = u'\uFFFD';
      ++p;
      continue;
    }
    char32_t code = c & (0x7F >> length);
    for (int i = 1; i < length; ++i) code = code << 6 | (p[i] & 0x3F);
    p += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      *out++ = static_cast<char16_t>(code);
    }
  }
  return out;
}

// One input piece to an inflate in progress; false on any error of the gzip data.
bool Feed(z_stream& stream, const uint8_t* bytes, size_t size, int flush, int& code) {
  stream.next_in = bytes;
  stream.avail_in = static_cast<uInt>(size);
  while (stream.avail_in > 0 || flush == Z_FINISH) {
    code = inflate(&stream, flush);
    if (code == Z_STREAM_END) return stream.avail_in == 0;
    if (code != Z_OK) return false;
  }
  return true;
}

// The least any table reader can do with the table file: the scramble undone on copies of the
// eight bytes it touches (the rest is inflated in place, not copied), one inflate into a buffer
// that already has the right size, then one pass that splits every line at its tabs and keeps
// each row's id and text as views. Returns the number of rows, or -1 for a bad table.
ptrdiff_t InflateAndSplit(std::span<const uint8_t> file, ReferenceBuffers& out) {
  const size_t n = file.size();
  if (n < 2 + 18) return -1;
  const auto a = static_cast<uint8_t>(file[0]);
  const auto b = static_cast<uint8_t>(file[1]);
  const uint8_t signA = a & 0x80 ? 0xFF : 0x00;
  const uint8_t signB = b & 0x80 ? 0xFF : 0x00;
  const uint8_t head[4] = {
      static_cast<uint8_t>(file[2] ^ signA), static_cast<uint8_t>(file[3] ^ signA),
      static_cast<uint8_t>(file[4] ^ signA), static_cast<uint8_t>(file[5] ^ a)};
  const uint8_t tail[4] = {
      static_cast<uint8_t>(file[n - 4] ^ signB), static_cast<uint8_t>(file[n - 3] ^ signB),
      static_cast<uint8_t>(file[n - 2] ^ signB), static_cast<uint8_t>(file[n - 1] ^ b)};
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  stream.next_out = out.raw.data();
  stream.avail_out = static_cast<uInt>(out.raw.size());
  int code = Z_OK;
  const bool done = Feed(stream, head, 4, Z_NO_FLUSH, code) &&
                    Feed(stream, file.data() + 6, n - 10, Z_NO_FLUSH, code) &&
                    Feed(stream, tail, 4, Z_FINISH, code) && code == Z_STREAM_END &&
                    stream.avail_out == 0;
  inflateEnd(&stream);
  if (!done) return -1;

  const std::string_view text(reinterpret_cast<const char*>(out.raw.data()), out.raw.size());
  out.rows.clear();
  char16_t* utf16 = out.utf16.data();
  size_t start = 0;
  for (size_t line = 0; start < text.size(); ++line) {
    const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
    const size_t end =
        lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    const std::string_view piece = text.substr(start, end - start);
    out.fields.clear();
    size_t at = 0;
    while (true) {
      const size_t tab = piece.find('\t', at);
      out.fields.push_back(piece.substr(at, tab == std::string_view::npos ? tab : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    if (line > 0) {
      if (out.fields.size() < 2) return -1;
      out.rows.push_back({out.fields[0], out.fields[1]});
      utf16 = DecodeUtf8(out.fields[1], DecodeUtf8(out.fields[0], utf16));
    }
    start = end + 1;
  }
  return static_cast<ptrdiff_t>(out.rows.size());
}

// Both sides must read the same table the same way before their times mean anything.
bool SameRows(const g::txt::GTXTList& rows, const std::vector<RowView>& views) {
  if (rows.size() != views.size()) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& loc = static_cast<const TXTFactory::TXTloc&>(*rows[i]);
    if (tarnel::ToUtf8(loc.id) != views[i].id || tarnel::ToUtf8(loc.val) != views[i].text)
      return false;
  }
  return true;
}

void BM_ReadTXTVsInflateAndSplit(benchmark::State& state) {
  const Payload& payload = TablePayload();
  ReferenceBuffers reference;
  reference.raw.resize(payload.text.size());
  reference.utf16.resize(payload.text.size());
  // The localisation row filler, as each loader makes it.
  const g::txt::ReadRowExecuter executer = TXTFactory::MakeLocRowExecuter();
  KeepingStorage storage;
  g::txt::GTXTStorage::ReadTXT(payload.file, storage, TXTFactory::TXTloc(), executer);
  if (InflateAndSplit(payload.file, reference) <= 0 || !SameRows(storage.rows, reference.rows)) {
    state.SkipWithError("the reader and the reference disagree on the table");
    return;
  }
  storage.rows.clear();
  size_t rows = 0;
  const bench::PairedTimes times = bench::RunPairs<std::micro>(
      state, {},
      [&] {
        g::txt::GTXTStorage::ReadTXT(payload.file, storage, TXTFactory::TXTloc(), executer);
        rows = storage.rows.size();
      },
      [&] { benchmark::DoNotOptimize(InflateAndSplit(payload.file, reference)); },
      [&] { storage.rows.clear(); });
  state.counters["ratio"] = times.RatioOfMedians();
  state.counters["subject_us"] = times.subject;
  state.counters["reference_us"] = times.reference;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["text_KiB"] = static_cast<double>(payload.text.size()) / 1024.0;
}

// The whole load a game start makes (reader, map by id), for the figures; no limit.
void BM_LoadIntoGTXTStorageLoc(benchmark::State& state) {
  const Payload& payload = TablePayload();
  const g::txt::ReadRowExecuter executer = TXTFactory::MakeLocRowExecuter();
  for (auto _ : state) {
    tarnel::game::GTXTStorageLoc storage;
    g::txt::GTXTStorage::ReadTXT(payload.file, storage, TXTFactory::TXTloc(), executer);
    benchmark::DoNotOptimize(storage.mDataDic.size());
  }
}

}  // namespace

BENCHMARK(BM_ReadTXTVsInflateAndSplit)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoGTXTStorageLoc)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bench::Figures figures(benchmark::ConsoleReporter::OO_Tabular);
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;
  const auto subject = figures.Counter("BM_ReadTXTVsInflateAndSplit", "subject_us");
  const auto reference = figures.Counter("BM_ReadTXTVsInflateAndSplit", "reference_us");
  if (subject && reference)
    std::printf("ReadTXT %.0f us, inflate + split + UTF-16 %.0f us\n", *subject, *reference);

  bench::Limits limits;
  limits.Check("ReadTXT / inflate + split + UTF-16",
               figures.Counter("BM_ReadTXTVsInflateAndSplit", "ratio"), 1.3, "x");
  return limits.ExitCode();
}
