/*
 * Turns the text of a ranking answer into display rows and finds the player's own row among them.
 * Rows drops the prefix, cuts the rest into lines, splits each at its "#" and has FormatNum group
 * the score. Each split row also keeps the raw name and points, because IsPlayers compares those
 * and not the decorated texts. No state is kept between calls.
 */
#include <tarnel/game/Common/ScoreRanking.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>

namespace tarnel::game {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::u16string RankPrefix(size_t rank) {
  if (rank < 10) return u"     ";
  if (rank < 100) return u"   ";
  return {};
}

}  // namespace

bool ScoreRanking::IsRanking(std::u16string_view data) {
  return data.starts_with(kPrefix);
}

std::vector<ScoreRanking::Row> ScoreRanking::Rows(std::u16string_view data) {
  return Rows(data, std::numeric_limits<size_t>::max());
}

std::vector<ScoreRanking::Row> ScoreRanking::Rows(std::u16string_view data, size_t maxRows) {
  // The prefix is dropped unchecked, so IsRanking has to be asked first; the min keeps substr from
  // throwing on a shorter text.
  std::u16string_view rest = data.substr(std::min(data.size(), kPrefix.size()));
  std::vector<Row> rows;
  // Line by line, each line's end found as it comes: a long answer costs only the rows kept.
  while (rows.size() < maxRows) {
    size_t end = 0;
    size_t separator = 0;
    while (end < rest.size()) {
      if (rest[end] == u'\n') {
        separator = 1;
        break;
      }
      if (rest[end] == u'\\' && end + 1 < rest.size() && rest[end + 1] == u'n') {
        separator = 2;
        break;
      }
      ++end;
    }
    const std::u16string_view line = rest.substr(0, end);
    Row row;
    // A line such as "a#b#c" leaves the row empty, but it is still pushed, so the ranks after it
    // keep their numbers.
    if (const size_t hash = line.find(u'#');
        hash != std::u16string_view::npos &&
        line.find(u'#', hash + 1) == std::u16string_view::npos) {
      const size_t rank = rows.size() + 1;
      row.player = line.substr(0, hash);
      row.points = line.substr(hash + 1);
      row.name = RankPrefix(rank) + ToUtf16(std::to_string(rank)) + u".  " + row.player;
      row.score = FormatNum(row.points);
    }
    rows.push_back(std::move(row));
    // No separator means the text ran out. A separator at the very end yields one more, empty row,
    // if maxRows allows.
    if (separator == 0) break;
    rest.remove_prefix(end + separator);
  }
  return rows;
}

bool ScoreRanking::IsPlayers(const Row& row, std::u16string_view playerName, int64_t postedScore) {
  if (postedScore <= 0 || row.player != playerName) return false;
  std::u16string_view points = row.points;
  while (!points.empty() && IsBlank(points.front())) points.remove_prefix(1);
  while (!points.empty() && IsBlank(points.back())) points.remove_suffix(1);
  return points == ToUtf16(std::to_string(postedScore));
}

std::u16string ScoreRanking::FormatNum(std::u16string_view text) {
  if (text.size() <= 3) return std::u16string(text);

  std::u16string_view digits = text;
  while (!digits.empty() && IsBlank(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && IsBlank(digits.back())) digits.remove_suffix(1);
  std::string ascii;
  for (char16_t c : digits) {
    // A cast to char would mangle such a character; the emptied text is rejected below instead.
    if (c > 0x7F) {
      ascii.clear();
      break;
    }
    ascii += static_cast<char>(c);
  }
  // from_chars takes a minus but no plus; the plus is dropped only when no second sign
  // follows, so that "+-5" stays a text that is not a number.
  if (ascii.size() > 1 && ascii[0] == '+' && ascii[1] != '-') ascii.erase(0, 1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Overflow sets the error, and a tail as in "12a4" stops the parse before the end; both come
  // back unchanged.
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size()) {
    Log::Warning("Scores", "score '{}' is not a number; shown as it came", ToUtf8(text));
    return std::u16string(text);
  }

  // The magnitude as unsigned, so that the lowest 64-bit value has one too.
  const bool negative = value < 0;
  // Negating the lowest value directly would overflow: -(value + 1) gives 9223372036854775807,
  // which fits, and the 1 is added back unsigned.
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  const std::string plain = std::to_string(magnitude);
  std::u16string grouped;
  if (negative) grouped += u'-';
  for (size_t i = 0; i < plain.size(); ++i) {
    // For "1234567" blanks go in at i = 1 and i = 4, where six and three digits remain.
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += u' ';
    grouped += static_cast<char16_t>(plain[i]);
  }
  return grouped;
}

}  // namespace tarnel::game
