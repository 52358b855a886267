// Fuzzes the readers of text tables, the outside bytes the game trusts least: the table reader
// (GTXTStorage::ReadTXT into the localisation storage, with every text looked up and
// formatted as components do) and GCompressUtil::DecompressBytes, whole and on a slice.
// Bad input must end in a typed exception, never in a crash, a hang or a partial table; and
// what the writers make must read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/game/Loc/Export/CompositeFormat.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include <tarnel/game/Loc/Export/txt/TXTFile.h>
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>

namespace {

using g::txt::TXTFactory;
using g::utils::GCompressUtil;

// Broken invariants abort, so that libFuzzer keeps the input.
void Require(bool condition) {
  if (!condition) std::abort();
}

void FillLoc(g::txt::GTXT& row, std::span<const std::u16string>,
             std::span<const std::u16string> data) {
  if (data.size() < 2) throw std::out_of_range("row without a text");
  auto& loc = static_cast<TXTFactory::TXTloc&>(row);
  loc.id = data[0];
  loc.val = data[1];
}

size_t Lines(const std::vector<uint8_t>& text) {
  size_t lines = 0;
  for (uint8_t byte : text) lines += byte == '\n';
  return lines + (text.empty() || text.back() != '\n' ? 1 : 0);
}

void ReadTable(std::span<const uint8_t> file) {
  std::vector<uint8_t> text;
  try {
    text = g::txt::TXTFile::Unpack(file);
  } catch (const std::exception&) {
    text.clear();
  }
  tarnel::game::GTXTStorageLoc storage;
  bool read = false;
  try {
    g::txt::GTXTStorage::ReadTXT(file, storage, TXTFactory::TXTloc(), FillLoc);
    read = true;
  } catch (const std::exception&) {
    Require(storage.mDataDic.empty());  // nothing of a failed table reaches the storage
  }
  if (!read) return;
  Require(tarnel::game::GTXTStorageLoc::Instance == &storage);
  Require(storage.mDataDic.size() <= (text.empty() ? 0 : Lines(text) - 1));
  const std::vector<std::u16string> args = {u"0", u"1"};
  for (const auto& [id, row] : storage.mDataDic) {
    (void)tarnel::game::GTXTStorageLoc::CleanStr(row->val);
    try {
      (void)storage.Get(id, std::span<const std::u16string>(args));
    } catch (const g::txt::GTXTFormatError&) {
    }
  }
}

void Decompress(std::span<const uint8_t> input) {
  try {
    (void)GCompressUtil::DecompressBytes(input);
  } catch (const std::exception&) {
  }
  if (input.size() < 2) return;
  // A slice picked by the first two bytes, which may lie outside the rest.
  const auto offset = static_cast<int32_t>(input[0]) - 8;
  const auto count = static_cast<int32_t>(input[1]) * 4 - 16;
  try {
    (void)GCompressUtil::DecompressBytes(input.subspan(2), offset, count);
  } catch (const std::exception&) {
  }
}

// The input as the text of a table: what the writers make reads back unchanged, and the
// reader meets arbitrary text (the fuzzer seldom makes a valid gzip member by itself).
void AsTableText(std::span<const uint8_t> input) {
  const std::vector<uint8_t> bytes(input.begin(), input.end());
  Require(GCompressUtil::DecompressBytes(GCompressUtil::Compress(input)) == bytes);
  const int8_t a = input.empty() ? 0 : static_cast<int8_t>(input[0]);
  const int8_t b = input.size() < 2 ? 0 : static_cast<int8_t>(input[1]);
  const std::vector<uint8_t> file = g::txt::TXTFile::Pack(input, a, b);
  Require(g::txt::TXTFile::Unpack(file) == bytes);
  ReadTable(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Duplicate ids and missing texts are logged; the fuzzer does not need to see every line.
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  ReadTable(input);
  Decompress(input);
  AsTableText(input);
  return 0;
}
