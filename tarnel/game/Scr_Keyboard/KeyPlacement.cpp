/*
 * Turns key widths in units into centres and sizes: each key gets a cell one pitch wide per unit,
 * and half a gap is left free on each side of it.
 */
#include <tarnel/game/Scr_Keyboard/KeyPlacement.h>

#include <algorithm>

namespace tarnel::game {

std::vector<std::vector<PlacedKey>> KeyPlacement::Place(const KeyLayout& layout, float panelWidth,
                                                        float panelHeight) {
  std::vector<std::vector<PlacedKey>> placed;
  const size_t rows = layout.rows.size();
  if (rows == 0) return placed;
  // The gap is added back because n rows have only n - 1 gaps: 4 rows in a height of 300 give (300
  // - 12 + 8) / 4 = 74.
  const float pitchY =
      std::min(kMaxPitchY, (panelHeight - 2 * kMargin + kGapY) / static_cast<float>(rows));
  const float top = pitchY * static_cast<float>(rows) / 2 - pitchY / 2;
  for (size_t r = 0; r < rows; ++r) {
    const std::vector<KeySpec>& row = layout.rows[r];
    float units = 0;
    for (const KeySpec& key : row) units += key.width;
    const float pitchX =
        units > 0 ? std::min(kMaxPitchX, (panelWidth - 2 * kMargin + kGapX) / units) : kMaxPitchX;
    float left = -units * pitchX / 2;
    std::vector<PlacedKey>& keys = placed.emplace_back();
    for (const KeySpec& key : row) {
      const float span = key.width * pitchX;
      keys.push_back(
          {left + span / 2, top - static_cast<float>(r) * pitchY, span - kGapX, pitchY - kGapY});
      left += span;
    }
  }
  return placed;
}

}  // namespace tarnel::game
