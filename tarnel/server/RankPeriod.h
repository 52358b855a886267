#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnel::server {

// The three ranking periods the score board asks for, by the names it sends.
enum class RankPeriod { Today, Last30Days, AllTime };

// "today", "last30days" or "alltime"; anything else (other spellings, "month") is none.
std::optional<RankPeriod> ParseRankPeriod(std::string_view name);

// The earliest time (microseconds since the Unix epoch) at which a best score still counts for
// the period, seen at `nowMicros`: the last midnight UTC for Today, 30 days back for
// Last30Days, and the lowest time for AllTime.
int64_t PeriodStart(RankPeriod period, int64_t nowMicros);

}  // namespace tarnel::server
