#pragma once

#include <cstdint>
#include <string>

#include <tarnel/engine/services/Json.h>

namespace tarnel::game {

// The payload of the online ad configuration. A member the answer lacks keeps the default here.
struct AdConfigMsg {
  int32_t showAdBar = 0;         // banner percentage
  int32_t showInterstitial = 0;  // interstitial percentage
  int32_t noAdCount = 0;         // stored only
  int32_t opAdMode = 0;          // stored only
  int32_t showVideo = 0;         // reward-video percentage
  std::u16string devId;          // stored (trimmed) only
  std::u16string reserved;       // flags: "native_on", "native_off"
};
TARNEL_JSON_FIELDS(AdConfigMsg, showAdBar, showInterstitial, noAdCount, opAdMode, showVideo, devId,
                   reserved)

}  // namespace tarnel::game
