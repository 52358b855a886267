/*
 * Checks how the queries of a score post and of a ranking are validated, calling the check
 * functions directly on parameter maps, with no server. Most cases go through SignedParams, which
 * signs whatever values it is handed, good or bad, so that a refusal can be pinned on the one
 * thing a case changed. Code turns the outcome into an answer code: BadParameter for a malformed
 * or over-long value, BadSignature for well-formed values whose hash does not match. Literal
 * hashes back this up, as a mistake shared by SignedParams and the checked code would otherwise go
 * unnoticed.
 */
#include <tarnel/server/ScoreRequest.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <tarnel/base/Md5.h>
#include "tests/server/HttpTestClient.h"

namespace tarnel::server {
namespace {

const std::string kSalt(test::kTestSalt);

// Ok for an accepted query, else the code it was refused with.
template <typename T>
AnswerCode Code(const Result<T>& checked) {
  // error() is read on the refused side only, as an accepted result holds no error.
  return checked ? AnswerCode::Ok : AnswerCodeOf(checked.error());
}

// The score is passed as text so that malformed ones such as "+1" can be signed exactly as
// written. The hash covers name, score, salt, ver and device in that order; game is sent but not
// signed. With the defaults, Ann and 12 sign "Ann12", then the salt, then "1.0dev".
QueryParams SignedParams(const std::string& name, const std::string& score,
                         const std::string& device = "dev", const std::string& ver = "1.0") {
  return {{"game", "Tarnel"}, {"name", name},
          {"score", score},   {"ver", ver},
          {"device", device}, {"hash", tarnel::Md5Hex(name + score + kSalt + ver + device)}};
}

// Known answers, worked out once with md5sum from the documented formula: the lower-case MD5
// hex of name, score in decimal, post salt, ver and device, joined without separators, over
// their UTF-8 bytes.
TEST(ScoreSignature, MatchesKnownAnswers) {
  struct Case {
    const char* name;
    int32_t score;
    std::string_view salt;
    const char* ver;
    const char* device;
    const char* signature;
  };
  // Between them the cases take in names of one-, two- and three-byte characters, the highest
  // int32_t score, a score of 0 and a second salt.
  const Case cases[] = {
      {"Ann", 12, test::kTestSalt, "1.0", "dev", "0a91c6a3cc64da88c120d311c3e2610e"},
      {"Zo\u00eb & Ann", 2147483647, test::kTestSalt, "1.0", "dev",
       "aff116fb608fce62d113489c210a5e74"},
      {"x", 0, test::kTestSalt, "2.1.3", "0123456789abcdef0123456789abcdef",
       "70287066d35f2dc18bbd24b3ecd7af38"},
      {"\u65e5\u672c", 7, "s", "1.0", "d", "de9b402f4d01209f326897a9e7a1c9e5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScoreSignature(c.name, c.score, c.salt, c.ver, c.device), c.signature) << c.name;
}

TEST(CheckScorePost, AcceptsAKnownSignature) {
  const QueryParams params = {{"game", "Tarnel"}, {"name", "Ann"},
                              {"score", "12"},    {"ver", "1.0"},
                              {"device", "dev"},  {"hash", "0a91c6a3cc64da88c120d311c3e2610e"}};
  EXPECT_TRUE(CheckScorePost(params, kSalt));
}

// A signature wrong in one hex digit, at each of the 32 places, in either letter case: a check
// that compared a prefix, stopped early or read the digits loosely would let one through.
TEST(CheckScorePost, RefusesASignatureWrongInAnyOneDigit) {
  const std::string good = "0a91c6a3cc64da88c120d311c3e2610e";
  const std::string digits = "0123456789abcdef";
  std::vector<std::string> forged;
  for (size_t at = 0; at < good.size(); ++at) {
    std::string hash = good;
    // Moving 7 places on, modulo 16, gives a different digit whatever the start: '0' becomes '7',
    // and 'a' (10) becomes '1', as 17 % 16 is 1. The lookup relies on good being all lower case.
    hash[at] = digits[(digits.find(good[at]) + 7) % 16];
    // Upper case alone is no reason to refuse a hash, so the changed digit stays the only fault at
    // these odd places too.
    if (at % 2 == 1)
      for (char& c : hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    forged.push_back(hash);
  }
  ASSERT_EQ(forged.size(), 32u);
  for (const std::string& hash : forged) {
    const QueryParams params = {{"game", "Tarnel"}, {"name", "Ann"},   {"score", "12"},
                                {"ver", "1.0"},     {"device", "dev"}, {"hash", hash}};
    // The forged hash is still 32 hex digits, so it has to pass the format check and fail on the
    // comparison.
    EXPECT_EQ(Code(CheckScorePost(params, kSalt)), AnswerCode::BadSignature) << hash;
  }
}

TEST(CheckScorePost, AcceptsWhatTheGameSends) {
  Result<ScorePost> checked = CheckScorePost(SignedParams("Zoë & Ann", "2147483647"), kSalt);
  ASSERT_TRUE(checked) << checked.error().message;
  EXPECT_EQ(checked->name, "Zoë & Ann");
  EXPECT_EQ(checked->score, 2147483647);
  EXPECT_EQ(checked->device, "dev");
  EXPECT_TRUE(CheckScorePost(SignedParams("x", "0"), kSalt));
}

// Each length limit at its value and one past it; a name counts characters, the others bytes.
TEST(CheckScorePost, LengthLimitsHoldAtTheirValueAndRefuseOnePast) {
  // The count is in units, not bytes: "ж" takes two bytes in UTF-8, so 64 of them make 128 bytes,
  // and a name limit counted in bytes would refuse a name that has to pass.
  const auto repeat = [](std::string_view unit, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += unit;
    return text;
  };
  // The game can be swapped after signing because the hash does not cover it. The other values
  // must have their full length before they are signed, or the hash would no longer match.
  const auto withGame = [](const std::string& game) {
    QueryParams p = SignedParams("Ann", "1");
    p.find("game")->second = game;
    return p;
  };
  struct Case {
    const char* what;
    QueryParams params;
    bool accepted;
  };
  const Case cases[] = {
      {"name of 64 characters", SignedParams(repeat("ж", kMaxNameCodePoints), "1"), true},
      {"name of 65 characters", SignedParams(repeat("ж", kMaxNameCodePoints + 1), "1"), false},
      {"game of 64 bytes", withGame(repeat("g", kMaxGameBytes)), true},
      {"game of 65 bytes", withGame(repeat("g", kMaxGameBytes + 1)), false},
      {"ver of 32 bytes", SignedParams("Ann", "1", "dev", repeat("v", kMaxVersionBytes)), true},
      {"ver of 33 bytes", SignedParams("Ann", "1", "dev", repeat("v", kMaxVersionBytes + 1)),
       false},
      {"device of 128 bytes", SignedParams("Ann", "1", repeat("d", kMaxDeviceBytes)), true},
      {"device of 129 bytes", SignedParams("Ann", "1", repeat("d", kMaxDeviceBytes + 1)), false},
  };
  for (const Case& c : cases) {
    Result<ScorePost> checked = CheckScorePost(c.params, kSalt);
    EXPECT_EQ(checked.has_value(), c.accepted)
        << c.what << ": " << (checked ? std::string() : checked.error().message);
    if (!c.accepted) {
      EXPECT_EQ(Code(checked), AnswerCode::BadParameter) << c.what;
    }
  }
}

TEST(CheckScorePost, HashInUpperCaseIsTheSameSignature) {
  QueryParams params = SignedParams("Ann", "12");
  std::string& hash = params.find("hash")->second;
  for (char& c : hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(CheckScorePost(params, kSalt));
}

TEST(CheckScorePost, RefusesMalformedValues) {
  struct Case {
    const char* what;
    QueryParams params;
  };
  // Each value is signed as it stands, so only the check of its form can refuse it. 2147483648 is
  // one past the highest int32_t. In "\xC3(" the first byte announces a two-byte character, but
  // '(' cannot continue one. The name with a NUL needs its length of 3 given, or the string would
  // end after "a".
  const Case cases[] = {
      {"negative score", SignedParams("Ann", "-1")},
      {"plus sign", SignedParams("Ann", "+1")},
      {"leading zero", SignedParams("Ann", "07")},
      {"over 32 bits", SignedParams("Ann", "2147483648")},
      {"eleven digits", SignedParams("Ann", "10000000000")},
      {"not a number", SignedParams("Ann", "12a")},
      {"empty score", SignedParams("Ann", "")},
      {"fraction", SignedParams("Ann", "1.5")},
      {"empty name", SignedParams("", "1")},
      {"name not UTF-8", SignedParams("\xC3(", "1")},
      {"name with NUL", SignedParams(std::string("a\0b", 3), "1")},
      {"empty device", SignedParams("Ann", "1", "")},
      {"device with control", SignedParams("Ann", "1", "d\tx")},
      {"empty ver", SignedParams("Ann", "1", "dev", "")},
      {"short hash",
       [] {
         QueryParams p = SignedParams("Ann", "1");
         p.find("hash")->second.pop_back();
         return p;
       }()},
      {"hash not hex",
       [] {
         QueryParams p = SignedParams("Ann", "1");
         p.find("hash")->second[0] = 'g';
         return p;
       }()},
      {"repeated name",
       [] {
         // A second entry under the same key, equal to the first: the hash still matches, so the
         // repetition alone has to be refused.
         QueryParams p = SignedParams("Ann", "1");
         p.emplace("name", "Ann");
         return p;
       }()},
  };
  for (const Case& c : cases) {
    Result<ScorePost> checked = CheckScorePost(c.params, kSalt);
    ASSERT_FALSE(checked) << c.what;
    EXPECT_EQ(Code(checked), AnswerCode::BadParameter) << c.what << ": " << checked.error().message;
  }
}

// Appending "1" leaves each value well-formed ("Ann1", "121", "1.01", "dev1"), so the answer must
// be BadSignature and not BadParameter. A signed part added to the formula belongs in keys as
// well.
TEST(CheckScorePost, SignatureCoversEveryPart) {
  const char* keys[] = {"name", "score", "ver", "device"};
  for (const char* key : keys) {
    QueryParams params = SignedParams("Ann", "12");
    std::string& value = params.find(key)->second;
    value += "1";
    EXPECT_EQ(Code(CheckScorePost(params, kSalt)), AnswerCode::BadSignature) << key;
  }
  EXPECT_EQ(Code(CheckScorePost(SignedParams("Ann", "12"), kSalt + "x")), AnswerCode::BadSignature);
}

TEST(CheckRankingQuery, KnowsTheThreePeriods) {
  EXPECT_EQ(CheckRankingQuery({{"game", "T"}, {"period", "today"}})->period, RankPeriod::Today);
  EXPECT_EQ(CheckRankingQuery({{"game", "T"}, {"period", "last30days"}})->period,
            RankPeriod::Last30Days);
  EXPECT_EQ(CheckRankingQuery({{"game", "T"}, {"period", "alltime"}})->period, RankPeriod::AllTime);
  // Periods are matched whole and by letter case: "today" is known, "Today" is not.
  for (const char* period : {"month", "Today", "ALLTIME", ""})
    EXPECT_EQ(Code(CheckRankingQuery({{"game", "T"}, {"period", period}})),
              AnswerCode::BadParameter)
        << period;
}

}  // namespace
}  // namespace tarnel::server
