/*
 * Checks how names are cleaned for a ranking and how entries are joined into one text, where # and
 * a backslash with n are separators.
 */
#include <tarnel/server/RankingText.h>

#include <gtest/gtest.h>

namespace tarnel::server {
namespace {

TEST(SanitizeRankName, ReplacesWhatCouldSplitOrAddALine) {
  const std::pair<std::string, std::string> cases[] = {
      {"Plain Name", "Plain Name"},
      {"Zoë 星", "Zoë 星"},
      {"a#b#", "a\uFF03b\uFF03"},
      {"x\\ny", "x\uFF3Cny"},
      {"end\\", "end\uFF3C"},
      {"l\nf\rc\tx", "l f c x"},
      {"nel\u0085ls\u2028ps\u2029", "nel ls ps "},
      {"del\x7F", "del "},
      {"bad\xC3(", "bad\uFFFD("},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SanitizeRankName(in), out) << in;
}

TEST(RankingData, PrefixThenLinesJoinedByBackslashN) {
  EXPECT_EQ(RankingData({}), "true01");
  std::vector<ScoreEntry> entries = {{"d1", "A#1", 30, 0}, {"d2", "B", 20, 0}, {"d3", "C", 0, 0}};
  // The # inside the first name turns into U+FF03, leaving one ASCII # per entry.
  EXPECT_EQ(RankingData(entries), "true01A\uFF031#30\\nB#20\\nC#0");
}

}  // namespace
}  // namespace tarnel::server
