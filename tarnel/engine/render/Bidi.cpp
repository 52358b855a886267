#include <tarnel/engine/render/Bidi.h>

#include <fribidi.h>

#include <algorithm>
#include <numeric>
#include <span>

namespace tarnel {

namespace {

// Right-to-left letters and explicit direction controls live only in these blocks; a text
// without them is left to right throughout, which spares the algorithm for most labels.
bool MayTurnDirection(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// A blank between two digits groups the digits of one number ("12 345"). By the algorithm's
// own classes a blank is a neutral, which takes the direction of right-to-left text around
// it and so puts the groups in the wrong order ("345 12"); a no-break space is a number
// separator, which keeps the number one left-to-right run. The text itself keeps its blank.
void KeepDigitGroupsTogether(std::u32string_view text, std::span<FriBidiCharType> types) {
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == U' ' && types[i - 1] == types[i + 1] &&
        (types[i - 1] == FRIBIDI_TYPE_EN || types[i - 1] == FRIBIDI_TYPE_AN))
      types[i] = FRIBIDI_TYPE_CS;
}

}  // namespace

std::vector<uint8_t> BidiLevels(std::u32string_view paragraph) {
  const size_t n = paragraph.size();
  std::vector<uint8_t> levels(n, 0);
  if (n == 0 || n > (1u << 28) ||
      std::none_of(paragraph.begin(), paragraph.end(), MayTurnDirection))
    return levels;
  const auto* text = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  const auto length = static_cast<FriBidiStrIndex>(n);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> resolved(n);
  fribidi_get_bidi_types(text, length, types.data());
  KeepDigitGroupsTogether(paragraph, types);
  fribidi_get_bracket_types(text, length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  // 0 means failure (out of memory): the text then stays left to right.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                          resolved.data()) == 0)
    return levels;
  std::copy(resolved.begin(), resolved.end(), levels.begin());
  return levels;
}

std::vector<size_t> VisualOrder(std::span<const uint8_t> runLevels) {
  std::vector<size_t> order(runLevels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (runLevels.empty()) return order;
  const uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
  uint8_t lowestOdd = highest + 1;
  for (uint8_t level : runLevels)
    if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
  // From the highest level down to the lowest odd one, reverse every stretch at that level or
  // above.
  for (int level = highest; level >= lowestOdd; --level) {
    for (size_t i = 0; i < order.size();) {
      if (runLevels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < order.size() && runLevels[order[end]] >= level) ++end;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  return order;
}

}  // namespace tarnel
