#pragma once

#include <tarnel/engine/render/Font.h>

namespace tarnel {

// Where a text sits in its box.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The anchor with left and right swapped, as a right-to-left layout aligns.
inline TextAnchor Mirrored(TextAnchor anchor) {
  const int column = static_cast<int>(anchor) % 3;
  return column == 1 ? anchor : static_cast<TextAnchor>(static_cast<int>(anchor) + 2 - 2 * column);
}

inline TextAlign HorizontalOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) % 3) {
    case 1:
      return TextAlign::Center;
    case 2:
      return TextAlign::Right;
    default:
      return TextAlign::Left;
  }
}

inline TextVerticalAlign VerticalOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) / 3) {
    case 1:
      return TextVerticalAlign::Middle;
    case 2:
      return TextVerticalAlign::Bottom;
    default:
      return TextVerticalAlign::Top;
  }
}

}  // namespace tarnel
