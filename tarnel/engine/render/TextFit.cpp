#include <tarnel/engine/render/TextFit.h>

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnel {

namespace {

constexpr char16_t kEllipsis = u'\u2026';

bool IsMark(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
      return true;
    default:
      return false;
  }
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x3000 || c == 0xA0 || c == u'\n';
}

// UTF-16 offsets after which the text may be cut: never inside a surrogate pair, never before
// a mark or a joiner; ascending, the whole text's length last.
std::vector<size_t> CutPoints(std::u16string_view text) {
  std::vector<size_t> cuts;
  for (size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size()) {
      cuts.push_back(i);
      break;
    }
    const char16_t c = text[i];
    if (c >= 0xDC00 && c <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) continue;
    char32_t code = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      code = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    if (IsMark(code)) continue;
    cuts.push_back(i);
  }
  return cuts;
}

std::u16string Shortened(std::u16string_view text, size_t cut) {
  size_t end = cut;
  while (end > 0 && IsBlank(text[end - 1])) --end;
  std::u16string out(text.substr(0, end));
  out.push_back(kEllipsis);
  return out;
}

}  // namespace

bool FitsBox(const TextMetrics& metrics, float width, float height) {
  // Half a pixel of slack: boxes come from scaled canvas units.
  constexpr float kSlack = 0.5f;
  if (metrics.wordBreaks > 0) return false;
  if (metrics.width > width + kSlack) return false;
  return metrics.lineCount <= 1 || metrics.height <= height + kSlack;
}

FittedText FitText(const Font& font, std::u16string_view text, TextStyle style, float width,
                   float height, int minPixelSize) {
  const int start = std::clamp(style.pixelSize, 1, FontFace::kMaxPixelSize);
  const int floor = std::clamp(minPixelSize, 1, start);
  const bool wrap = style.wrapping == TextWrapping::Wrap;
  const float wrapWidth = wrap ? width : std::numeric_limits<float>::infinity();
  const auto measure = [&](std::u16string_view candidate, int size) {
    style.pixelSize = size;
    return font.Measure(candidate, style, wrapWidth);
  };
  for (int size = start; size >= floor; --size) {
    TextMetrics metrics = measure(text, size);
    if (FitsBox(metrics, width, height) || !std::isfinite(width))
      return {std::u16string(text), size, metrics, false};
  }
  // The longest start that fits with its ellipsis; fitting shrinks as the start grows.
  const std::vector<size_t> cuts = CutPoints(text);
  size_t low = 0, high = cuts.size();  // cuts[k] fits for k < low; fails for k >= high
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (FitsBox(measure(Shortened(text, cuts[mid]), floor), width, height))
      low = mid + 1;
    else
      high = mid;
  }
  std::u16string shown = low == 0 ? std::u16string(1, kEllipsis) : Shortened(text, cuts[low - 1]);
  TextMetrics metrics = measure(shown, floor);
  return {std::move(shown), floor, metrics, true};
}

}  // namespace tarnel
