#include <tarnel/server/ScoreRequest.h>

#include <utf8.h>

#include <charconv>

#include <tarnel/base/Md5.h>

namespace tarnel::server {

namespace {

struct Failure {
  AnswerCode code;
  std::string reason;
};

// The single value of a parameter, or why there is none.
std::optional<std::string> Single(const QueryParams& params, const std::string& key,
                                  std::optional<Failure>& failure) {
  auto [first, last] = params.equal_range(key);
  if (first == last) {
    failure = Failure{AnswerCode::BadParameter, "missing parameter: " + key};
    return std::nullopt;
  }
  if (std::next(first) != last) {
    // Two values would leave it open which one was signed.
    failure = Failure{AnswerCode::BadParameter, "repeated parameter: " + key};
    return std::nullopt;
  }
  return first->second;
}

bool HasControl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A short identifier-like text: game, ver, device.
std::optional<std::string> Token(const QueryParams& params, const std::string& key, size_t maxBytes,
                                 std::optional<Failure>& failure) {
  std::optional<std::string> value = Single(params, key, failure);
  if (!value) return std::nullopt;
  if (value->empty() || value->size() > maxBytes || HasControl(*value) ||
      !utf8::is_valid(value->begin(), value->end())) {
    failure = Failure{AnswerCode::BadParameter, "malformed parameter: " + key + " (1.." +
                                                    std::to_string(maxBytes) +
                                                    " bytes of UTF-8 without control characters)"};
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> Name(const QueryParams& params, std::optional<Failure>& failure) {
  std::optional<std::string> value = Single(params, "name", failure);
  if (!value) return std::nullopt;
  bool valid =
      utf8::is_valid(value->begin(), value->end()) && value->find('\0') == std::string::npos;
  size_t length = valid ? static_cast<size_t>(utf8::distance(value->begin(), value->end())) : 0;
  if (!valid || length == 0 || length > kMaxNameCodePoints) {
    failure = Failure{AnswerCode::BadParameter, "malformed parameter: name (1.." +
                                                    std::to_string(kMaxNameCodePoints) +
                                                    " characters of UTF-8)"};
    return std::nullopt;
  }
  return value;
}

// Only the form a client writes: digits, no sign, no leading zero, at most 2^31-1. Anything
// else would let two texts stand for one score under two different signatures.
std::optional<int32_t> Score(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  if (text.size() > 1 && text[0] == '0') return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsHex32(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Compares every character so that the time taken does not tell how much of a guess matched.
bool SameHexIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return static_cast<unsigned char>(c >= 'A' && c <= 'F' ? c + 32 : c);
    };
    difference |= static_cast<unsigned>(lower(a[i]) ^ lower(b[i]));
  }
  return difference == 0;
}

template <typename T>
Checked<T> Fail(Failure failure) {
  Checked<T> result;
  result.code = failure.code;
  result.reason = std::move(failure.reason);
  return result;
}

}  // namespace

std::string ScoreSignature(std::string_view name, int32_t score, std::string_view postSalt,
                           std::string_view ver, std::string_view device) {
  std::string text;
  text.reserve(name.size() + 11 + postSalt.size() + ver.size() + device.size());
  text += name;
  text += std::to_string(score);
  text += postSalt;
  text += ver;
  text += device;
  return tarnel::Md5Hex(text);
}

Checked<ScorePost> CheckScorePost(const QueryParams& params, std::string_view postSalt) {
  std::optional<Failure> failure;
  ScorePost post;
  auto game = Token(params, "game", kMaxGameBytes, failure);
  if (!game) return Fail<ScorePost>(*failure);
  auto name = Name(params, failure);
  if (!name) return Fail<ScorePost>(*failure);
  auto scoreText = Single(params, "score", failure);
  if (!scoreText) return Fail<ScorePost>(*failure);
  auto score = Score(*scoreText);
  if (!score)
    return Fail<ScorePost>(
        {AnswerCode::BadParameter, "malformed parameter: score (a decimal 0..2147483647)"});
  auto ver = Token(params, "ver", kMaxVersionBytes, failure);
  if (!ver) return Fail<ScorePost>(*failure);
  auto device = Token(params, "device", kMaxDeviceBytes, failure);
  if (!device) return Fail<ScorePost>(*failure);
  auto hash = Single(params, "hash", failure);
  if (!hash) return Fail<ScorePost>(*failure);
  if (!IsHex32(*hash))
    return Fail<ScorePost>({AnswerCode::BadParameter, "malformed parameter: hash (32 hex digits)"});

  if (!SameHexIgnoringCase(*hash, ScoreSignature(*name, *score, postSalt, *ver, *device)))
    return Fail<ScorePost>({AnswerCode::BadSignature, "bad signature"});

  post.game = std::move(*game);
  post.name = std::move(*name);
  post.score = *score;
  post.ver = std::move(*ver);
  post.device = std::move(*device);
  Checked<ScorePost> result;
  result.value = std::move(post);
  return result;
}

Checked<RankingQuery> CheckRankingQuery(const QueryParams& params) {
  std::optional<Failure> failure;
  auto game = Token(params, "game", kMaxGameBytes, failure);
  if (!game) return Fail<RankingQuery>(*failure);
  auto periodName = Single(params, "period", failure);
  if (!periodName) return Fail<RankingQuery>(*failure);
  auto period = ParseRankPeriod(*periodName);
  if (!period)
    return Fail<RankingQuery>(
        {AnswerCode::BadParameter, "malformed parameter: period (today, last30days or alltime)"});
  Checked<RankingQuery> result;
  result.value = RankingQuery{std::move(*game), *period};
  return result;
}

Checked<std::string> CheckAdQuery(const QueryParams& params) {
  std::optional<Failure> failure;
  auto game = Token(params, "game", kMaxGameBytes, failure);
  if (!game) return Fail<std::string>(*failure);
  if (!Token(params, "ver", kMaxVersionBytes, failure)) return Fail<std::string>(*failure);
  Checked<std::string> result;
  result.value = std::move(*game);
  return result;
}

}  // namespace tarnel::server
