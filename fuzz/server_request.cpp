// Fuzzes the reference server's checks of outside query parameters: CheckScorePost,
// CheckRankingQuery and CheckAdQuery on parameters taken from the input ("k=v&k=v", as the
// HTTP layer hands them over after decoding). Each post is checked twice: as it came, and
// with its hash replaced by the right signature, so that the accepting path and everything
// after it is reached too. An accepted post must hold exactly the values that were sent and
// signed, and its name, written into a ranking answer by the server, must come back through
// the client's ranking reader as one row with that name.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <utf8.h>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/game/Common/ScoreRanking.h>
#include <tarnel/server/RankingText.h>
#include <tarnel/server/ScoreRequest.h>

namespace {

using namespace tarnel::server;
using tarnel::Result;

// The fuzzer's own salt, of the length the game's has.
constexpr std::string_view kSalt = "fuzz-salt-0123456789-abcdefghijklmnopqrstuvwxy";
static_assert(kSalt.size() == 46);

// Broken invariants abort, so that libFuzzer keeps the input.
void Require(bool condition) {
  if (!condition) std::abort();
}

QueryParams Parse(std::string_view query) {
  QueryParams params;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos)
      params.emplace(std::string(pair), std::string());
    else
      params.emplace(std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1)));
    start = end + 1;
  }
  return params;
}

// The single value of `key`, or nothing when it is missing or repeated.
std::optional<std::string> Only(const QueryParams& params, const std::string& key) {
  if (params.count(key) != 1) return std::nullopt;
  return params.find(key)->second;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool Clean(const std::string& text, size_t maxBytes) {
  if (text.empty() || text.size() > maxBytes || !utf8::is_valid(text.begin(), text.end()))
    return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// The server writes the accepted name into a ranking answer; the client must read it back as
// the rows it was written for, the name shown as stored after making it safe for a line.
void RoundTripRanking(const ScorePost& post) {
  const std::vector<ScoreEntry> entries = {{post.device, post.name, post.score, 0},
                                           {"other", "second", 1234, 0}};
  const std::u16string data = tarnel::ToUtf16(RankingData(entries));
  Require(tarnel::game::ScoreRanking::IsRanking(data));
  const std::vector<tarnel::game::ScoreRanking::Row> rows = tarnel::game::ScoreRanking::Rows(data);
  Require(rows.size() == 2);
  Require(rows[0].name == u"     1.  " + tarnel::ToUtf16(SanitizeRankName(post.name)));
  Require(rows[0].score ==
          tarnel::game::ScoreRanking::FormatNum(tarnel::ToUtf16(std::to_string(post.score))));
  Require(rows[1].name == u"     2.  second" && rows[1].score == u"1 234");
}

void CheckPost(const QueryParams& params) {
  const Result<ScorePost> checked = CheckScorePost(params, kSalt);
  if (!checked) {
    Require(AnswerCodeOf(checked.error()) != AnswerCode::Ok && !checked.error().message.empty());
    return;
  }
  const ScorePost& post = *checked;
  Require(Only(params, "game") == post.game && Clean(post.game, kMaxGameBytes));
  Require(Only(params, "ver") == post.ver && Clean(post.ver, kMaxVersionBytes));
  Require(Only(params, "device") == post.device && Clean(post.device, kMaxDeviceBytes));
  Require(Only(params, "name") == post.name);
  Require(utf8::is_valid(post.name.begin(), post.name.end()) &&
          post.name.find('\0') == std::string::npos);
  const auto codePoints = utf8::distance(post.name.begin(), post.name.end());
  Require(codePoints >= 1 && static_cast<size_t>(codePoints) <= kMaxNameCodePoints);
  // One text for one score: the score was sent in its plain decimal form.
  Require(post.score >= 0 && Only(params, "score") == std::to_string(post.score));
  const std::optional<std::string> hash = Only(params, "hash");
  Require(hash &&
          Lower(*hash) == ScoreSignature(post.name, post.score, kSalt, post.ver, post.device));
  RoundTripRanking(post);
}

// The parameters with every hash replaced by the right signature (upper case when the sent
// hash began with an upper-case letter), when the score is one a client could sign.
void CheckSignedPost(QueryParams params) {
  const auto name = Only(params, "name");
  const auto score = Only(params, "score");
  const auto ver = Only(params, "ver");
  const auto device = Only(params, "device");
  if (!name || !score || !ver || !device) return;
  if (score->empty() || score->size() > 10 || (score->size() > 1 && (*score)[0] == '0')) return;
  int64_t value = 0;
  for (char c : *score) {
    if (c < '0' || c > '9') return;
    value = value * 10 + (c - '0');
  }
  if (value > INT32_MAX) return;
  const auto sent = Only(params, "hash");
  std::string signature = ScoreSignature(*name, static_cast<int32_t>(value), kSalt, *ver, *device);
  Require(signature.size() == 32 && std::all_of(signature.begin(), signature.end(), IsHex) &&
          Lower(signature) == signature);
  if (sent && !sent->empty() && (*sent)[0] >= 'A' && (*sent)[0] <= 'Z')
    for (char& c : signature) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  params.erase("hash");
  params.emplace("hash", signature);
  const Result<ScorePost> checked = CheckScorePost(params, kSalt);
  Require(checked || AnswerCodeOf(checked.error()) != AnswerCode::BadSignature);
  CheckPost(params);
}

void CheckRanking(const QueryParams& params) {
  const Result<RankingQuery> checked = CheckRankingQuery(params);
  if (!checked) {
    Require(AnswerCodeOf(checked.error()) == AnswerCode::BadParameter);
    return;
  }
  Require(Only(params, "game") == checked->game && Clean(checked->game, kMaxGameBytes));
  const auto period = Only(params, "period");
  Require(period && ParseRankPeriod(*period) == checked->period);
}

void CheckAd(const QueryParams& params) {
  const Result<std::string> checked = CheckAdQuery(params);
  if (!checked) {
    Require(AnswerCodeOf(checked.error()) == AnswerCode::BadParameter);
    return;
  }
  Require(Only(params, "game") == *checked && Clean(*checked, kMaxGameBytes));
  const auto ver = Only(params, "ver");
  Require(ver && Clean(*ver, kMaxVersionBytes));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QueryParams params = Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckPost(params);
  CheckSignedPost(params);
  CheckRanking(params);
  CheckAd(params);
  return 0;
}
