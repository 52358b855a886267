#include <tarnel/game/Common/RankingAnswer.h>

#include <gtest/gtest.h>

#include <string>

#include <tarnel/base/Utf.h>

namespace {

using namespace tarnel::game;

std::string Rows(size_t count) {
  std::string rows;
  for (size_t i = 1; i <= count; ++i)
    rows += (i > 1 ? "\\\\n" : "") + ("p" + std::to_string(i)) + "#" + std::to_string(i);
  return rows;
}

std::string Answer(size_t count) {
  return R"({"code":0,"data":"true01)" + Rows(count) + R"("})";
}

TEST(RankingAnswerTest, TheLimitsAreTheRowsShownAndAMargin) {
  const RankingLimits limits = RankingLimits::ForRowsShown(100);
  EXPECT_EQ(limits.maxRows, 116u);
  EXPECT_EQ(limits.maxBytes, 116u * 1024 + 1024);
  // The longest row the server takes fits a row's share: 64 characters beyond 16 bits, each
  // escaped as two \uXXXX, the "#", a 64-bit score and the escaped separator.
  EXPECT_LT(64 * 12 + 1 + 20 + 3, RankingLimits::kRowBytes);
}

// The row cap at its value and one past: the rows after it are not read.
TEST(RankingAnswerTest, RowsStopAtTheCap) {
  struct Case {
    size_t rows, cap, read;
  };
  for (const Case& c : {Case{116, 116, 116}, Case{117, 116, 116}, Case{115, 116, 115},
                        Case{1, 1, 1}, Case{2, 1, 1}, Case{5'000, 116, 116}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, cap " + std::to_string(c.cap));
    const auto answer = RankingAnswer::Read(Answer(c.rows), false, c.cap);
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->code, 0);
    EXPECT_TRUE(answer->isRanking);
    ASSERT_EQ(answer->rows.size(), c.read);
    EXPECT_EQ(answer->rows.back().player, tarnel::ToUtf16("p" + std::to_string(c.read)));
  }
}

// Answers as they come whole, and as ReadAtMost leaves them: cut anywhere, the rows that came
// whole count and a row cut short is dropped.
TEST(RankingAnswerTest, WholeAndCutAnswers) {
  struct Case {
    const char* label;
    std::string body;
    bool cut;
    int32_t code;
    bool ranking;
    std::vector<std::u16string> players;
  };
  const std::string three = Answer(3);
  const Case cases[] = {
      {"whole", three, false, 0, true, {u"p1", u"p2", u"p3"}},
      {"cut after the object", three, true, 0, true, {u"p1", u"p2", u"p3"}},
      {"cut in the last row", three.substr(0, three.size() - 4), true, 0, true, {u"p1", u"p2"}},
      // The line might go on past the cut (a backslash may begin \" as well as \n).
      {"cut in a separator", three.substr(0, three.find("\\\\n") + 1), true, 0, true, {u""}},
      {"cut after a separator", three.substr(0, three.find("\\\\n") + 3), true, 0, true, {u"p1"}},
      {"cut in the first row", three.substr(0, three.find("#")), true, 0, true, {u""}},
      {"cut in the prefix", R"({"code":0,"data":"tru)", true, 0, false, {}},
      {"escapes",
       R"({"code":0,"data":"true01\u00e9\ud83d\ude00\"#7"})",
       false,
       0,
       true,
       {u"\u00E9\U0001F600\""}},
      {"lone surrogate", R"({"code":0,"data":"true01\ud800x#7"})", false, 0, true, {u"\uFFFDx"}},
      {"cut in an escape", R"({"code":0,"data":"true01a#1\\nb\u00)", true, 0, true, {u"a"}},
      {"cut between surrogates", R"({"code":0,"data":"true01a#1\\n\ud83d)", true, 0, true, {u"a"}},
      {"code after the data", R"({"data":"true01a#1","code":0})", false, 0, true, {u"a"}},
      {"other members",
       R"({"x":[1,{"y":"}"}],"code":0.0,"z":null,"data":"true01a#1"})",
       false,
       0,
       true,
       {u"a"}},
      {"refusal", R"({"code":3,"data":"true01a#1"})", false, 3, true, {u"a"}},
      {"code not a number", R"({"code":"0","data":"true01a#1"})", false, -1, true, {u"a"}},
      {"code not integral", R"({"code":0.5,"data":"true01a#1"})", false, -1, true, {u"a"}},
      {"no code", R"({"data":"true01a#1"})", false, -1, true, {u"a"}},
      {"not a ranking", R"({"code":0,"data":"ok"})", false, 0, false, {}},
      {"data not a text", R"({"code":0,"data":7})", false, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto answer = RankingAnswer::Read(c.body, c.cut, 116);
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->code, c.code);
    EXPECT_EQ(answer->isRanking, c.ranking);
    std::vector<std::u16string> players;
    for (const auto& row : answer->rows) players.push_back(row.player);
    EXPECT_EQ(players, c.players);
  }
}

TEST(RankingAnswerTest, TextThatIsNoObjectFails) {
  struct Case {
    std::string body;
    bool cut;
    const char* error;
  };
  for (const Case& c : {
           Case{"", false, "text is not JSON"},
           Case{"xxxxxxxx", true, "text is not JSON"},
           Case{"[1]", false, "text is not JSON"},
           Case{R"({"code":0,"data":"true01")", false, "text is not JSON"},
           Case{R"({"code":0 "data":""})", false, "text is not JSON"},
           Case{R"({"code":0,"data":"a\qb"})", false, "text is not JSON"},
           Case{R"({"code":0,"data":"true01"} x)", false, "text is not JSON"},
           Case{R"({"code":01x,"data":""})", false, "text is not JSON"},
           // A code after the rows of a cut answer never came.
           Case{R"({"data":"true01a#1\\nb#2)", true, "cut before its code"},
       }) {
    SCOPED_TRACE(c.body);
    const auto answer = RankingAnswer::Read(c.body, c.cut, 116);
    ASSERT_FALSE(answer);
    EXPECT_NE(answer.error().message.find(c.error), std::string::npos) << answer.error().message;
  }
}

}  // namespace
