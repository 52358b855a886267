#pragma once

#include <string>
#include <string_view>

#include <tarnel/engine/render/Font.h>

namespace tarnel {

// A text as it is drawn in a box too small for it.
struct FittedText {
  std::u16string text;     // what is drawn: the whole text, or its start and an ellipsis
  int pixelSize = 0;       // the size it is drawn at
  TextMetrics metrics;     // its lay-out at that size in the box's width
  bool shortened = false;  // whether the text ends in an ellipsis
};

// Whether a laid-out text stays inside a box of `width` x `height` pixels: no word broken
// (when wrapping), no line wider than the box, and the lines no taller than it (one line always
// counts as fitting the height when the box is shorter than any line could be).
bool FitsBox(const TextMetrics& metrics, float width, float height);

// Fits `text` into a box of `width` x `height` pixels. It is drawn at style.pixelSize when it
// fits; else at the largest size, in steps of one pixel, down to `minPixelSize` at which it
// does; else, at `minPixelSize`, the longest start of it that fits followed by an ellipsis
// (cut between characters, never between a letter and its marks, blanks before the cut
// dropped). The ellipsis is appended in logical order, so the bidirectional algorithm puts it
// at the end a reader reaches last: the right in left-to-right text, the left in Arabic.
FittedText FitText(const Font& font, std::u16string_view text, TextStyle style, float width,
                   float height, int minPixelSize);

}  // namespace tarnel
