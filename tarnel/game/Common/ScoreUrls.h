#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnel::game {

// The signature of a score post: MD5 hex of the player name as typed (not escaped), the score
// in decimal, the build's post salt, the version text and the device identifier, joined
// without separators. The score server checks it with the same salt.
std::u16string ScorePostSignature(std::u16string_view playerName, int32_t score,
                                  std::u16string_view version, std::u16string_view device);

}  // namespace tarnel::game
