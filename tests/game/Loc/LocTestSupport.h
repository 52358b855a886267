#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include <tarnel/game/Loc/Export/txt/TXTFile.h>
#include "tests/support/TempDir.h"

namespace loc_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  const fs::path& path() const { return m_folder.Path(); }

 private:
  tarnel::test::TempDir m_folder{"tarnel-loc"};
};

inline std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// A table file of `text` as the table tool makes it.
inline std::vector<uint8_t> Table(std::string_view text,
                                  int8_t maskA = g::txt::TXTFile::kDefaultMaskA,
                                  int8_t maskB = g::txt::TXTFile::kDefaultMaskB) {
  return g::txt::TXTFile::Pack(Bytes(text), maskA, maskB);
}

inline void WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Keeps what the reader hands over, and whether it did.
class RecordingStorage : public g::txt::GTXTStorage {
 public:
  void TxtComplete(g::txt::GTXTList dataList) override {
    ++calls;
    rows = std::move(dataList);
  }
  const g::txt::TXTFactory::TXTloc& Loc(size_t i) const {
    return dynamic_cast<const g::txt::TXTFactory::TXTloc&>(*rows.at(i));
  }
  int calls = 0;
  g::txt::GTXTList rows;
};

}  // namespace loc_test
