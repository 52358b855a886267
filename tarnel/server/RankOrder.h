#pragma once

#include <tarnel/server/ScoreStore.h>

namespace tarnel::server {

// Ranking order: the higher score first; of equal scores, the one set earlier; then by device,
// so that the order is the same on every server sharing a board.
inline bool RanksBefore(const ScoreEntry& a, const ScoreEntry& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.setAtMicros != b.setAtMicros) return a.setAtMicros < b.setAtMicros;
  return a.device < b.device;
}

}  // namespace tarnel::server
