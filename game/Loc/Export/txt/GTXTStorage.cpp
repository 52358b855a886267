#include "game/Loc/Export/txt/GTXTStorage.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Text.h"
#include "game/Loc/Export/txt/GTXTError.h"
#include "game/Loc/Export/txt/TXTFile.h"

namespace g::txt {

namespace {

// The position of `c` in text[start..], or npos. memchr is what makes the split as fast as a
// plain scan; it must not see a null pointer, which an empty text may have.
size_t FindByte(std::string_view text, size_t start, char c) {
  if (start >= text.size()) return std::string_view::npos;
  const void* found = std::memchr(text.data() + start, c, text.size() - start);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data())
               : std::string_view::npos;
}

// Decodes well-formed UTF-8 into `out`, reusing its storage, and returns false at the first
// sequence that is not (leaving `out` unspecified). The reader's loading time is mostly this
// and the allocation of rows, so runs of ASCII are widened eight bytes at a time.
bool DecodeWellFormed(std::string_view bytes, std::u16string& out) {
  const size_t n = bytes.size();
  out.resize(n);  // never more UTF-16 units than UTF-8 bytes
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* o = out.data();
  size_t i = 0;
  auto isContinuation = [s](size_t at) { return (s[at] & 0xC0) == 0x80; };
  while (i < n) {
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      if (word & 0x8080808080808080ull) break;
      for (size_t k = 0; k < 8; ++k) o[k] = s[i + k];
      o += 8;
      i += 8;
    }
    while (i < n && s[i] < 0x80) *o++ = s[i++];
    if (i >= n) break;
    unsigned c = s[i];
    // A script's letters come in runs of one length (Cyrillic two bytes, CJK three).
    if ((c & 0xE0) == 0xC0) {
      do {
        if (c < 0xC2 || i + 1 >= n || !isContinuation(i + 1)) return false;
        *o++ = static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
        i += 2;
      } while (i < n && ((c = s[i]) & 0xE0) == 0xC0);
    } else if ((c & 0xF0) == 0xE0) {
      do {
        if (i + 2 >= n || !isContinuation(i + 1) || !isContinuation(i + 2)) return false;
        const unsigned cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        *o++ = static_cast<char16_t>(cp);
        i += 3;
      } while (i < n && ((c = s[i]) & 0xF0) == 0xE0);
    } else if (c >= 0xF0 && c < 0xF5) {
      if (i + 3 >= n || !isContinuation(i + 1) || !isContinuation(i + 2) || !isContinuation(i + 3))
        return false;
      unsigned cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                    (s[i + 3] & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) return false;
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      i += 4;
    } else {
      return false;
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return true;
}

// Malformed text takes the engine's decoder, so that it reads as every other text of the
// system does (U+FFFD in place of what is broken).
void AssignField(std::u16string& out, std::string_view bytes) {
  if (!DecodeWellFormed(bytes, out)) out = tarnel::ToUtf16(bytes);
}

// Splits one line at its tabs into `fields`, reusing the strings it already holds.
void SplitFields(std::string_view line, std::vector<std::u16string>& fields) {
  size_t count = 0;
  size_t start = 0;
  while (true) {
    size_t found = FindByte(line, start, '\t');
    bool last = found == std::string_view::npos;
    size_t end = last ? line.size() : found;
    if (count == fields.size()) fields.emplace_back();
    AssignField(fields[count++], line.substr(start, end - start));
    if (last) break;
    start = end + 1;
  }
  fields.resize(count);
}

GTXTList ParseRows(std::string_view text, const GTXT& gtxt, const ReadRowExecuter& executer) {
  GTXTList rows;
  std::vector<std::u16string> header;
  std::vector<std::u16string> fields;
  size_t start = 0;
  for (size_t index = 0;; ++index) {
    size_t found = FindByte(text, start, '\n');
    bool last = found == std::string_view::npos;
    size_t end = last ? text.size() : found;
    std::string_view line = text.substr(start, end - start);
    // The piece after the last line feed is not a line when it is empty.
    if (last && line.empty()) break;
    if (index == 0) {
      SplitFields(line, header);
    } else {
      SplitFields(line, fields);
      std::unique_ptr<GTXT> row = gtxt.Clone();
      try {
        executer(*row, header, fields);
      } catch (const std::out_of_range& e) {
        throw GTXTOutOfRange(fmt::format("line {}: {}", index + 1, e.what()));
      }
      rows.push_back(std::move(row));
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
