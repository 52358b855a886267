#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/server/RankPeriod.h>
#include <tarnel/server/http/HttpMessage.h>

namespace tarnel::server {

// The "code" of every JSON answer of the score board and the ad configuration.
enum class AnswerCode : int {
  Ok = 0,
  BadParameter = 1,  // a parameter is missing, repeated or malformed
  BadSignature = 2,  // the post's hash does not match; nothing stored
  ServerFailure = 3  // storage or configuration failure on our side
};

// Bounds of the texts a client may send. The keyboard caps names at 15 code units; the bound
// leaves room for other clients without letting a post grow the ranking without limit.
inline constexpr size_t kMaxNameCodePoints = 64;
inline constexpr size_t kMaxGameBytes = 64;
inline constexpr size_t kMaxVersionBytes = 32;
inline constexpr size_t kMaxDeviceBytes = 128;

// A score post whose every parameter is well formed and whose signature matched.
struct ScorePost {
  std::string game;
  std::string name;  // as the player typed it (unescaped), UTF-8
  int32_t score = 0;
  std::string ver;
  std::string device;
};

struct RankingQuery {
  std::string game;
  RankPeriod period = RankPeriod::AllTime;
};

// The checks below fail with a short reason for the client ("missing parameter: score") as the
// Error's message and the AnswerCode to answer with as its code.
inline AnswerCode AnswerCodeOf(const Error& error) {
  return static_cast<AnswerCode>(error.code);
}

// Checks the parameters of "/score/adduserstats.php": each of game, name, score, ver, device and
// hash present exactly once and within bounds, score a canonical decimal 0..2^31-1, and hash the
// MD5 hex of name + score + postSalt + ver + device (either letter case accepted).
Result<ScorePost> CheckScorePost(const QueryParams& params, std::string_view postSalt);

// Checks the parameters of "/score/showuserstats.php": game and a known period, once each.
Result<RankingQuery> CheckRankingQuery(const QueryParams& params);

// Checks game and ver of "/ad/show.php", present once each and within bounds.
Result<std::string> CheckAdQuery(const QueryParams& params);

// The signature a client puts in "hash" for these values (lower-case MD5 hex).
std::string ScoreSignature(std::string_view name, int32_t score, std::string_view postSalt,
                           std::string_view ver, std::string_view device);

}  // namespace tarnel::server
