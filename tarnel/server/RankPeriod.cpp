/*
 * Maps a request's period name to a RankPeriod, and a RankPeriod to the lowest set time that still
 * counts; the caller passes the clock in, and no state is kept.
 */
#include <tarnel/server/RankPeriod.h>

#include <limits>

namespace tarnel::server {

namespace {
constexpr int64_t kMicrosPerDay = int64_t{86'400} * 1'000'000;
}

std::optional<RankPeriod> ParseRankPeriod(std::string_view name) {
  if (name == "today") return RankPeriod::Today;
  if (name == "last30days") return RankPeriod::Last30Days;
  if (name == "alltime") return RankPeriod::AllTime;
  return std::nullopt;
}

int64_t PeriodStart(RankPeriod period, int64_t nowMicros) {
  switch (period) {
    case RankPeriod::Today: {
      // Floor division, so that times before 1970 still land on their own midnight.
      int64_t day = nowMicros / kMicrosPerDay;
      // For -1 the division gives 0 and the remainder -1, so day becomes -1.
      if (nowMicros % kMicrosPerDay < 0) --day;
      return day * kMicrosPerDay;
    }
    case RankPeriod::Last30Days:
      return nowMicros - 30 * kMicrosPerDay;
    case RankPeriod::AllTime:
      break;
  }
  return std::numeric_limits<int64_t>::min();
}

}  // namespace tarnel::server
