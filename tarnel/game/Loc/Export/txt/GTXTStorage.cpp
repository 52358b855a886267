#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <tarnel/base/Utf.h>
#include <tarnel/game/Loc/Export/txt/GTXTError.h>
#include <tarnel/game/Loc/Export/txt/GTXTPool.h>
#include <tarnel/game/Loc/Export/txt/GTXTUtf8.h>
#include <tarnel/game/Loc/Export/txt/TXTFile.h>

namespace g::txt {

namespace {

// How many times `c` occurs in `text`: the number of lines, before any row is made, so that
// the row list and the pool are sized once.
size_t CountByte(std::string_view text, char c) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi8(c);
  while (n - i >= 16) {
    // Byte-wide counters, summed before any of them can pass 255.
    __m128i counters = _mm_setzero_si128();
    for (size_t k = 0; k < 255 && n - i >= 16; ++k, i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(chunk, needle));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < n; ++i) count += s[i] == static_cast<unsigned char>(c);
  return count;
}

// The tabs and line feeds of a text, in order. Lines are short, so finding them 16 bytes at a
// time and handing out the positions one by one beats a memchr call per field.
class Separators {
 public:
  explicit Separators(std::string_view text)
      : m_s(reinterpret_cast<const unsigned char*>(text.data())), m_n(text.size()) {}

  // The position of the next tab or line feed, or the text's length when there is none.
  size_t Next() {
    while (m_mask == 0) {
      if (m_next >= m_n) return m_n;
      m_base = m_next;
      Load();
    }
    const auto bit = static_cast<size_t>(__builtin_ctz(m_mask));
    m_mask &= m_mask - 1;
    return m_base + bit;
  }

 private:
  void Load() {
#if defined(__SSE2__)
    if (m_n - m_base >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_s + m_base));
      const __m128i tabs = _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t'));
      const __m128i feeds = _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'));
      m_mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(tabs, feeds)));
      m_next = m_base + 16;
      return;
    }
#endif
    const size_t end = std::min(m_n, m_base + 16);
    for (size_t i = m_base; i < end; ++i)
      if (m_s[i] == '\t' || m_s[i] == '\n') m_mask |= uint32_t{1} << (i - m_base);
    m_next = end;
  }

  const unsigned char* m_s;
  size_t m_n;
  size_t m_base = 0;    // where the chunk that m_mask describes starts
  size_t m_next = 0;    // where the next chunk starts
  uint32_t m_mask = 0;  // the chunk's separators not handed out yet
};

// A pool sized for `rows` rows of the kind the loaders make (a row, an id and a text): the
// UTF-16 of the text takes at most two bytes a byte, and a row with its texts' alignment and
// terminators about a hundred more.
GTXTPool::Handle MakePool(std::string_view text, size_t rows) {
  constexpr size_t kPerRow = 96;
  return GTXTPool::Create(text.size() * sizeof(char16_t) + rows * kPerRow, rows);
}

// Reads every line of `text` into rows. The fields of a line are views of the text; an
// executer that is a Utf8RowFiller takes them as they are, any other is given them decoded.
GTXTList ParseRows(std::string_view text, const GTXT& gtxt, const ReadRowExecuter& executer) {
  // Every line feed ends a line; a last piece without one is a line too unless it is empty.
  const size_t lines = CountByte(text, '\n') + (text.empty() || text.back() == '\n' ? 0 : 1);
  const size_t expectedRows = lines > 0 ? lines - 1 : 0;
  GTXTList rows;
  rows.reserve(expectedRows);
  GTXTPool::Handle pool = MakePool(text, expectedRows);

  const auto* utf8 = executer.target<Utf8RowExecuter>();
  const Utf8RowFiller* filler = utf8 ? &utf8->Filler() : nullptr;
  GTXTTextDecoder decoder(text);
  Separators separators(text);
  std::vector<std::string_view> pieces;
  std::vector<std::u16string> header;
  std::vector<std::u16string> fields;
  auto decodeInto = [&decoder](std::span<const std::string_view> from,
                               std::vector<std::u16string>& to) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) decoder.Decode(from[i], to[i]);
  };

  const size_t n = text.size();
  size_t start = 0;
  for (size_t index = 0;; ++index) {
    // The fields of the line from `start`: a tab ends a field, a line feed the line.
    pieces.clear();
    size_t fieldStart = start;
    size_t end = n;
    for (size_t at = separators.Next(); at < n; at = separators.Next()) {
      if (text[at] == '\n') {
        end = at;
        break;
      }
      pieces.push_back(text.substr(fieldStart, at - fieldStart));
      fieldStart = at + 1;
    }
    const bool last = end == n;
    // The piece after the last line feed is not a line when it is empty.
    if (last && start == n) break;
    pieces.push_back(text.substr(fieldStart, end - fieldStart));
    if (index == 0) {
      decodeInto(pieces, header);
    } else {
      auto lineError = [index](const std::out_of_range& e) {
        return GTXTOutOfRange(fmt::format("line {}: {}", index + 1, e.what()));
      };
      if (filler) {
        try {
          rows.push_back(filler->MakeRow(gtxt, *pool, header, pieces, decoder));
        } catch (const std::out_of_range& e) {
          throw lineError(e);
        }
      } else {
        GTXTPtr<GTXT> row = gtxt.CloneInto(*pool);
        if (!row) row = gtxt.Clone();
        decodeInto(pieces, fields);
        try {
          executer(*row, header, fields);
        } catch (const std::out_of_range& e) {
          throw lineError(e);
        }
        rows.push_back(std::move(row));
      }
    }
    if (last) break;
    start = end + 1;
  }
  return rows;
}

}  // namespace

void GTXTStorage::ReadTXT(std::span<const uint8_t> fileData, GTXTStorage& storage, const GTXT& gtxt,
                          const ReadRowExecuter& executer) {
  std::vector<uint8_t> text = TXTFile::Unpack(fileData);
  GTXTList rows = ParseRows(
      std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), gtxt, executer);
  storage.TxtComplete(std::move(rows));
}

void GTXTStorage::ReadTXT(const std::filesystem::path& path, GTXTStorage& storage, const GTXT& gtxt,
                          const ReadRowExecuter& executer) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  if (!in || error) throw GTXTNotFound("cannot open text table " + path.string());
  std::vector<uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size))
    throw GTXTNotFound("cannot read text table " + path.string());
  ReadTXT(bytes, storage, gtxt, executer);
}

}  // namespace g::txt
