/*
 * Checks how the text of a ranking answer turns into board rows: the prefix is recognised, the
 * rest is split into lines, ranks are padded, scores are grouped, and the player's own row is
 * picked out. The tests call static functions of ScoreRanking on literal text and need no engine,
 * so their order does not matter. In the C++ literals "\\n" is a backslash followed by n, the
 * separator inside the data, while "\n" is a real line feed.
 */
#include <tarnel/game/Common/ScoreRanking.h>

#include <gtest/gtest.h>

#include <string>

#include <tarnel/base/Utf.h>

namespace {

using namespace tarnel::game;

// The prefix alone already counts as a ranking, one without rows. "true0" is one character short.
TEST(ScoreRankingTest, OnlyTrue01AnswersAreRankings) {
  EXPECT_TRUE(ScoreRanking::IsRanking(u"true01"));
  EXPECT_TRUE(ScoreRanking::IsRanking(u"true01a#1"));
  EXPECT_FALSE(ScoreRanking::IsRanking(u""));
  EXPECT_FALSE(ScoreRanking::IsRanking(u"true0"));
  EXPECT_FALSE(ScoreRanking::IsRanking(u"ok"));
}

TEST(ScoreRankingTest, RowsCarryTheRightAlignedRankAndGroupedScore) {
  std::u16string data = u"true01";
  for (int rank = 1; rank <= 100; ++rank) {
    // The separator goes between rows only. One at the end would start another line and spoil the
    // count of 100.
    if (rank > 1) data += u"\\n";
    data += u"p" + tarnel::ToUtf16(std::to_string(rank)) + u"#" +
            tarnel::ToUtf16(std::to_string(rank * 1000));
  }
  const auto rows = ScoreRanking::Rows(data);
  ASSERT_EQ(rows.size(), 100u);
  // The padding is five spaces before a one-digit rank, three before two digits and none before
  // three. The checked rows lie on both sides of each change of width.
  EXPECT_EQ(rows[0].name, u"     1.  p1");
  EXPECT_EQ(rows[0].score, u"1 000");
  EXPECT_EQ(rows[8].name, u"     9.  p9");
  EXPECT_EQ(rows[9].name, u"   10.  p10");
  EXPECT_EQ(rows[98].name, u"   99.  p99");
  EXPECT_EQ(rows[99].name, u"100.  p100");
  EXPECT_EQ(rows[99].score, u"100 000");
}

// A line needs exactly one "#": "no score" has none and "b#2#3" has two, so both come out empty.
// They still use up a rank, which is why "c" is number 4. An empty name or score beside a single
// "#" is accepted.
TEST(ScoreRankingTest, LinesThatAreNotNameAndScoreGiveEmptyRows) {
  // Real line feeds separate lines as well as the backslash-n pair.
  const auto rows = ScoreRanking::Rows(u"true01a#1\\nno score\\nb#2#3\nc#\\n#5");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].name, u"     1.  a");
  EXPECT_EQ(rows[1].name, u"");
  EXPECT_EQ(rows[1].score, u"");
  EXPECT_EQ(rows[2].name, u"");
  EXPECT_EQ(rows[3].name, u"     4.  c");
  EXPECT_EQ(rows[3].score, u"");
  EXPECT_EQ(rows[4].name, u"     5.  ");
  EXPECT_EQ(rows[4].score, u"5");

  // No text after the prefix still gives one empty row, not an empty list.
  const auto none = ScoreRanking::Rows(u"true01");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].name, u"");
}

// Text that reads as a 64-bit integer is rewritten without outer spaces, plus sign or leading
// zeros. Anything else comes back unchanged, spaces included: 9223372036854775808 is one too large
// and stays ungrouped, while the lowest negative value is grouped.
TEST(ScoreRankingTest, FormatNumGroupsLongNumbersAndKeepsTheRest) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"", u""},
      {u"7", u"7"},
      {u"999", u"999"},
      {u"abc", u"abc"},
      {u"1000", u"1 000"},
      {u"1234567", u"1 234 567"},
      {u"0001234", u"1 234"},
      {u" 12345 ", u"12 345"},
      {u"+12345", u"12 345"},
      {u"-1234", u"-1 234"},
      {u"-9223372036854775808", u"-9 223 372 036 854 775 808"},
      {u"9223372036854775808", u"9223372036854775808"},
      {u"12a45", u"12a45"},
      {u"1 000", u"1 000"},
      // One sign at most (found by fuzz_ranking: "+-" was read as a minus).
      {u" +-4", u" +-4"},
      {u"+-1234", u"+-1234"},
      {u"-+1234", u"-+1234"},
      {u"++1234", u"++1234"},
      {u"   +", u"   +"},
  };
  for (const auto& [text, formatted] : cases) {
    SCOPED_TRACE(tarnel::ToUtf8(text));
    EXPECT_EQ(ScoreRanking::FormatNum(text), formatted);
  }
}

}  // namespace

// The player's own row: the saved name with the score last posted, nothing else.
TEST(ScoreRankingTest, TheOwnRowHoldsThePlayersNameAndPostedScore) {
  // A row is the player's when the name matches exactly, case included, and the score equals the
  // posted one. A posted score of 0 matches nothing, so neither "Ivan#0" nor an empty row with an
  // empty name is taken as own.
  struct Case {
    const char16_t* line;
    const char16_t* name;
    int64_t posted;
    bool own;
  };
  for (const Case& c :
       {Case{u"true01Ivan#12", u"Ivan", 12, true}, Case{u"true01Ivan# 1234 ", u"Ivan", 1234, true},
        Case{u"true01Ivan#13", u"Ivan", 12, false}, Case{u"true01ivan#12", u"Ivan", 12, false},
        Case{u"true01Ivan#0", u"Ivan", 0, false}, Case{u"true01Ivan 2#12", u"Ivan", 12, false},
        Case{u"true01no score", u"", 0, false}}) {
    const auto rows = ScoreRanking::Rows(c.line);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ScoreRanking::IsPlayers(rows[0], c.name, c.posted), c.own) << tarnel::ToUtf8(c.line);
  }
}
