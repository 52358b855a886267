#pragma once

#include <cstdint>
#include <string>

#include <tarnel/engine/services/Json.h>

namespace tarnel::game {

// The JSON answer of the score board requests. A "code" other than 0 is a refusal; an answer
// without a "code" keeps -1, so that an answer that does not say it succeeded never counts as
// a success.
struct ScoreResponse {
  int32_t code = -1;
  std::u16string data;
};
TARNEL_JSON_FIELDS(ScoreResponse, code, data)

}  // namespace tarnel::game
