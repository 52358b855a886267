#pragma once

#include <vector>

#include <tarnel/game/Scr_Keyboard/KeyLayouts.h>

namespace tarnel::game {

// Where the keys of a layout go on a keyboard panel: the rows share the panel's height, top row
// first, and each row is centred, its keys as wide as the row's width allows up to the usual
// key size, so a row with more keys gets narrower keys rather than leaving the panel.
struct PlacedKey {
  float x = 0;  // the key's centre, from the panel's centre, in canvas units (y up)
  float y = 0;
  float width = 0;
  float height = 0;
};

struct KeyPlacement {
  static constexpr float kMargin = 6;  // between the panel's edge and the outer keys
  static constexpr float kGapX = 6;    // between two keys of a row
  static constexpr float kGapY = 8;    // between two rows
  static constexpr float kMaxPitchX = 74;
  static constexpr float kMaxPitchY = 76;

  // The keys row by row, in the layout's order.
  static std::vector<std::vector<PlacedKey>> Place(const KeyLayout& layout, float panelWidth,
                                                   float panelHeight);
};

}  // namespace tarnel::game
