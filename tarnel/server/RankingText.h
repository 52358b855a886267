#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tarnel/server/ScoreStore.h>

namespace tarnel::server {

// The most lines a ranking answer carries.
inline constexpr size_t kRankingLines = 100;

// A stored name made safe for one ranking line: "#" becomes "＃" (U+FF03) so that the line
// still splits into exactly name and score; "\" becomes "＼" (U+FF3C) so that no name holds
// the two-character line separator backslash-n; control characters, U+0085, U+2028 and U+2029
// become blanks so that no name starts a line of its own. Input is UTF-8; invalid bytes become
// U+FFFD.
std::string SanitizeRankName(std::string_view name);

// The ranking "data" text: "true01" directly followed by the lines "name#score", rank 1 first,
// joined by the two characters backslash and n. No entries gives "true01" alone.
std::string RankingData(const std::vector<ScoreEntry>& entries);

}  // namespace tarnel::server
