#pragma once

#include <cstdint>
#include <optional>

#include <tarnel/engine/services/Json.h>
#include <tarnel/game/PluginsExt/AdConfigMsg.h>

namespace tarnel::game {

// The answer of the ad server. It carries a configuration only when "code" is 0 and "data" is
// present; an answer without a "code" keeps -1 and so carries none.
struct AdConfig {
  int32_t code = -1;
  std::optional<AdConfigMsg> data;
};
TARNEL_JSON_FIELDS(AdConfig, code, data)

}  // namespace tarnel::game
