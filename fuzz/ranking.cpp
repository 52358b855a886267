// Fuzzes the client's reading of the score board's ranking answer: ScoreRanking::Rows on the
// "data" text (the input as UTF-8, made UTF-16 as the web layer does; once as it is and once
// behind the "true01" prefix) and ScoreRanking::FormatNum on the whole text and on every
// score field. Both are compared with a plain reading of the rules: a line is its rank's row
// when it splits at "#" into exactly two fields, and a score text longer than three
// characters is a 64-bit integer only in the form Int64.Parse takes (blanks around it, one
// sign, then digits).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/game/Common/ScoreRanking.h>

namespace {

// Broken invariants abort, so that libFuzzer keeps the input.
void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsBlank(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// What FormatNum must give, worked out digit by digit rather than with a library parser.
std::u16string ExpectedFormat(std::u16string_view text) {
  if (text.size() <= 3) return std::u16string(text);
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == u'+' || text[begin] == u'-')) negative = text[begin++] == u'-';
  if (begin == end) return std::u16string(text);
  // The magnitude, which may be one more than the highest int64 when negative.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::u16string(text);
    const uint64_t digit = text[i] - u'0';
    if (magnitude > (limit - digit) / 10) return std::u16string(text);
    magnitude = magnitude * 10 + digit;
  }
  std::u16string reversed;
  for (int count = 0; count == 0 || magnitude > 0; ++count, magnitude /= 10) {
    if (count > 0 && count % 3 == 0) reversed += u' ';
    reversed += static_cast<char16_t>(u'0' + magnitude % 10);
  }
  if (negative && reversed != u"0") reversed += u'-';
  return std::u16string(reversed.rbegin(), reversed.rend());
}

std::vector<std::u16string> SplitAll(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> parts(1);
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with(separator)) {
      parts.emplace_back();
      i += separator.size();
    } else {
      parts.back() += text[i++];
    }
  }
  return parts;
}

std::u16string RankText(size_t rank) {
  const std::u16string number = tarnel::ToUtf16(std::to_string(rank));
  const std::u16string blanks = rank < 10 ? u"     " : rank < 100 ? u"   " : u"";
  return blanks + number + u".  ";
}

void CheckRows(std::u16string_view data) {
  const std::vector<tarnel::game::ScoreRanking::Row> rows = tarnel::game::ScoreRanking::Rows(data);
  Require(tarnel::game::ScoreRanking::IsRanking(data) == data.starts_with(u"true01"));

  // Lines end at a line feed or at the two characters backslash and n, read left to right.
  std::vector<std::u16string> lines;
  const std::u16string_view rest = data.substr(std::min<size_t>(data.size(), 6));
  for (const std::u16string& piece : SplitAll(rest, u"\n")) {
    std::vector<std::u16string> sub = SplitAll(piece, u"\\n");
    lines.insert(lines.end(), sub.begin(), sub.end());
  }
  Require(rows.size() == lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::u16string> fields = SplitAll(lines[i], u"#");
    if (fields.size() == 2) {
      Require(rows[i].name == RankText(i + 1) + fields[0]);
      Require(rows[i].score == ExpectedFormat(fields[1]));
      Require(tarnel::game::ScoreRanking::FormatNum(fields[1]) == rows[i].score);
    } else {
      Require(rows[i].name.empty() && rows[i].score.empty());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Scores that are not numbers are logged; the fuzzer does not need to see the lines.
  tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text =
      tarnel::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  Require(tarnel::game::ScoreRanking::FormatNum(text) == ExpectedFormat(text));
  CheckRows(text);
  if (!text.starts_with(tarnel::game::ScoreRanking::kPrefix))
    CheckRows(std::u16string(tarnel::game::ScoreRanking::kPrefix) + text);
  return 0;
}
