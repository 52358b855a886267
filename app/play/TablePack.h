#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <tarnel/base/Result.h>

namespace tarnel::app {

// Packs a text table's source (a .tsv: a header line, then id<TAB>text lines) into the bytes
// of its .xtxt resource, in memory, as the build does, and reads them back the way the game
// loads a table. Fails with "NAME: line N: ..." when the build would refuse the table (text
// that is not UTF-8) or the game could not read it (a row of fewer than two fields); `name` is
// how messages call the file.
Result<std::vector<uint8_t>> PackTable(const std::filesystem::path& source,
                                       const std::string& name);

}  // namespace tarnel::app
