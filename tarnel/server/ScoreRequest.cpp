/*
 * Turns the query parameters of score and ad requests into checked values, or into an error that
 * carries a reason and an answer code. Each parameter first goes through Single(), which insists
 * on exactly one value, and then through a check of its form; the first failure ends the whole
 * check and is returned. A score post is compared with its signature last, because
 * ScoreSignature() is computed from the name, score, ver and device already checked. Nothing here
 * keeps state between calls.
 */
#include <tarnel/server/ScoreRequest.h>

#include <utf8.h>

#include <charconv>
#include <optional>

#include <tarnel/base/Md5.h>

namespace tarnel::server {

namespace {

// Every failure here except a signature mismatch is made by this function, so a client can tell a
// badly formed request from a wrongly signed one by the code.
Failure<Error> Refuse(std::string reason) {
  return Fail(std::move(reason), static_cast<int>(AnswerCode::BadParameter));
}

// The single value of a parameter, or why there is none.
Result<std::string> Single(const QueryParams& params, const std::string& key) {
  auto [first, last] = params.equal_range(key);
  // Must come before the test for a second value: std::next() may not step past the end of an
  // empty range.
  if (first == last) return Refuse("missing parameter: " + key);
  // Two values would leave it open which one was signed.
  if (std::next(first) != last) return Refuse("repeated parameter: " + key);
  return first->second;
}

bool HasControl(std::string_view text) {
  // Read as unsigned: with a signed char the bytes of multi-byte UTF-8, 0x80 and up, would be
  // negative and count as control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A short identifier-like text: game, ver, device.
Result<std::string> Token(const QueryParams& params, const std::string& key, size_t maxBytes) {
  TARNEL_TRY(std::string value, Single(params, key));
  if (value.empty() || value.size() > maxBytes || HasControl(value) ||
      !utf8::is_valid(value.begin(), value.end()))
    return Refuse("malformed parameter: " + key + " (1.." + std::to_string(maxBytes) +
                  " bytes of UTF-8 without control characters)");
  return value;
}

// Unlike Token(), the limit counts code points, not bytes, so 64 characters of four bytes each
// (256 bytes) still pass. Of the control characters only NUL is refused.
Result<std::string> Name(const QueryParams& params) {
  TARNEL_TRY(std::string value, Single(params, "name"));
  bool valid = utf8::is_valid(value.begin(), value.end()) && value.find('\0') == std::string::npos;
  // utf8::distance() throws on malformed text, so it runs only once the text is known to be valid.
  size_t length = valid ? static_cast<size_t>(utf8::distance(value.begin(), value.end())) : 0;
  if (!valid || length == 0 || length > kMaxNameCodePoints)
    return Refuse("malformed parameter: name (1.." + std::to_string(kMaxNameCodePoints) +
                  " characters of UTF-8)");
  return value;
}

// Only the form a client writes: digits, no sign, no leading zero, at most 2^31-1. Anything
// else would let two texts stand for one score under two different signatures.
std::optional<int32_t> Score(const std::string& text) {
  // 2147483647 has ten digits, so longer texts cannot fit.
  if (text.empty() || text.size() > 10) return std::nullopt;
  if (text.size() > 1 && text[0] == '0') return std::nullopt;
  // std::from_chars would accept a leading minus, so "-5" has to be refused here.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int32_t value = 0;
  // Ten digits can still be too large: "2147483648" passes the tests above and is refused here as
  // out of range.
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
    // Any differing pair leaves a bit set that later pairs cannot clear, so "aF" against "Af" ends
    // at 0 and "a0" against "a1" at 1.
    difference |= static_cast<unsigned>(lower(a[i]) ^ lower(b[i]));
  }
  return difference == 0;
}

}  // namespace

std::string ScoreSignature(std::string_view name, int32_t score, std::string_view postSalt,
                           std::string_view ver, std::string_view device) {
  std::string text;
  // 11 is the longest text an int32_t can give, "-2147483648".
  text.reserve(name.size() + 11 + postSalt.size() + ver.size() + device.size());
  text += name;
  text += std::to_string(score);
  text += postSalt;
  text += ver;
  text += device;
  return tarnel::Md5Hex(text);
}

Result<ScorePost> CheckScorePost(const QueryParams& params, std::string_view postSalt) {
  ScorePost post;
  TARNEL_TRY(post.game, Token(params, "game", kMaxGameBytes));
  TARNEL_TRY(post.name, Name(params));
  TARNEL_TRY(std::string scoreText, Single(params, "score"));
  std::optional<int32_t> score = Score(scoreText);
  if (!score) return Refuse("malformed parameter: score (a decimal 0..2147483647)");
  post.score = *score;
  TARNEL_TRY(post.ver, Token(params, "ver", kMaxVersionBytes));
  TARNEL_TRY(post.device, Token(params, "device", kMaxDeviceBytes));
  TARNEL_TRY(std::string hash, Single(params, "hash"));
  if (!IsHex32(hash)) return Refuse("malformed parameter: hash (32 hex digits)");
  // The signature is computed from the parsed number, not from the text received. Both agree
  // because Score() accepts only the form std::to_string() writes: "007" never gets this far,
  // where it would be signed as "7".
  if (!SameHexIgnoringCase(hash,
                           ScoreSignature(post.name, post.score, postSalt, post.ver, post.device)))
    return Fail("bad signature", static_cast<int>(AnswerCode::BadSignature));
  return post;
}

Result<RankingQuery> CheckRankingQuery(const QueryParams& params) {
  RankingQuery query;
  TARNEL_TRY(query.game, Token(params, "game", kMaxGameBytes));
  TARNEL_TRY(std::string periodName, Single(params, "period"));
  std::optional<RankPeriod> period = ParseRankPeriod(periodName);
  if (!period) return Refuse("malformed parameter: period (today, last30days or alltime)");
  query.period = *period;
  return query;
}

Result<std::string> CheckAdQuery(const QueryParams& params) {
  TARNEL_TRY(std::string game, Token(params, "game", kMaxGameBytes));
  // The version has to be well formed, but its value is not used: only the game is returned.
  TARNEL_TRY_VOID(Token(params, "ver", kMaxVersionBytes));
  return game;
}

}  // namespace tarnel::server
