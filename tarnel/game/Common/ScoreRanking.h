#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::game {

// The ranking list of the score board as the rows show it.
//
// A ranking answer's data is "true01" followed by one line per rank, rank 1 first, each
// "name#score"; lines are separated by the two characters backslash and n (or by line feeds).
class ScoreRanking {
 public:
  struct Row {
    std::u16string name;    // "    1.  name": the rank right-aligned in six columns
    std::u16string score;   // digit groups, as FormatNum gives them
    std::u16string player;  // the name as the server sent it
    std::u16string points;  // the score as the server sent it
  };

  static constexpr std::u16string_view kPrefix = u"true01";

  // Whether `data` is a ranking list: it starts with "true01".
  static bool IsRanking(std::u16string_view data);

  // One row per line of a ranking list, in order. A line that does not split at "#" into
  // exactly a name and a score gives a row with both texts empty. "true01" alone is one empty
  // line, so it fills nothing. The caller fills as many rows as it has.
  static std::vector<Row> Rows(std::u16string_view data);
  // The first `maxRows` of those: the lines after them are not looked at.
  static std::vector<Row> Rows(std::u16string_view data, size_t maxRows);

  // Whether `row` is the player's own: it holds `playerName` with the score the player last
  // posted (`postedScore`, none yet when 0 or less). The board keeps one best per player and
  // device, but another player may share the name, so the score must match as well.
  static bool IsPlayers(const Row& row, std::u16string_view playerName, int64_t postedScore);

  // A text of more than three characters read as a 64-bit integer (blanks around it and a
  // sign allowed) and written with a blank between groups of three digits: "1234567" ->
  // "1 234 567". Shorter texts, and texts that are not an integer (logged), come back as
  // they are.
  static std::u16string FormatNum(std::u16string_view text);
};

}  // namespace tarnel::game
