#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <tarnel/base/Result.h>
#include <tarnel/game/Common/ScoreRanking.h>

namespace tarnel::game {

// How much of a ranking answer the board reads: the rows it shows and a margin, and the bytes
// that many rows can take. A longer answer is read up to there and no further, so its size
// costs nothing: the board never holds more than these rows.
struct RankingLimits {
  // Rows read beyond those shown, so that a board that grows a little still fills.
  static constexpr size_t kRowMargin = 16;
  // A row as the answer carries it: a name of 64 characters the server takes, each escaped
  // as \uXXXX (twice for one beyond 16 bits), "#", a 64-bit score and the separator, is under
  // this.
  static constexpr size_t kRowBytes = 1024;
  // The object around the rows: braces, "code", "data" and "true01".
  static constexpr size_t kFrameBytes = 1024;

  size_t maxRows = 0;
  size_t maxBytes = 0;

  static RankingLimits ForRowsShown(size_t rowsShown);
};

// A ranking answer as the board shows it.
struct RankingAnswer {
  int32_t code = -1;                    // -1 when the answer says none (or not an integer)
  bool isRanking = false;               // "data" is a text that starts with "true01"
  std::vector<ScoreRanking::Row> rows;  // at most the limit's rows

  // Reads the JSON object `body`: its "code" and the rows of its "data" text. `cut` says that
  // the body is only the beginning of the answer (WebRequest::ReadAtMost): the object may stop
  // anywhere; the rows that came whole count, and a "code" that had not come yet is none.
  // Fails for text that is not a JSON object (as far as it goes).
  static Result<RankingAnswer> Read(std::string_view body, bool cut, size_t maxRows);
};

}  // namespace tarnel::game
