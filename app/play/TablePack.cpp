/*
 * Reads a table's source whole, checks that it is UTF-8, packs it, then parses the packed bytes
 * once as a trial, so bytes are returned only if that read did not throw.
 */
#include "app/play/TablePack.h"

#include <utf8.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include <tarnel/game/Loc/Export/txt/TXTFile.h>

namespace tarnel::app {

namespace {

// Takes the rows of a table read for checking, and drops them.
class DiscardStorage : public g::txt::GTXTStorage {
 public:
  // Parsing needs a storage to hand its finished list to; here only whether the read throws
  // matters.
  void TxtComplete(g::txt::GTXTList) override {}
};

}  // namespace

Result<std::vector<uint8_t>> PackTable(const std::filesystem::path& source,
                                       const std::string& name) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return Fail(fmt::format("{}: cannot read the file", name));
  const std::vector<uint8_t> text{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  if (auto invalid = utf8::find_invalid(text.begin(), text.end()); invalid != text.end())
    return Fail(fmt::format("{}: line {}: the text is not UTF-8", name,
                            std::count(text.begin(), invalid, '\n') + 1));
  std::vector<uint8_t> packed =
      g::txt::TXTFile::Pack(text, g::txt::TXTFile::kDefaultMaskA, g::txt::TXTFile::kDefaultMaskB);
  static const g::txt::ReadRowExecuter executer = g::txt::TXTFactory::MakeLocRowExecuter();
  try {
    DiscardStorage storage;
    // Reads `packed`, not `text`, so the trial covers the packing as well as the rows.
    g::txt::GTXTStorage::ReadTXT(packed, storage, g::txt::TXTFactory::TXTloc(), executer);
  } catch (const std::exception& e) {
    return Fail(fmt::format("{}: {}", name, e.what()));
  }
  return packed;
}

}  // namespace tarnel::app
