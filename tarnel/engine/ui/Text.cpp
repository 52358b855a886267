/*
 * Lays out a label and paints it or its shadow. Paint and PaintShadow both go through PaintText,
 * which maps the rectangle to pixels, asks FitInPixels for a size and text, and passes them to the
 * resolved font. FitInPixels keeps its last result in m_fit under m_fitKey, so a label with the
 * same inputs is not fitted again. Preferred sizes take another path: MeasureUnwrapped measures at
 * the canvas's scale and divides back to canvas units.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Text.h>

#include <algorithm>
#include <cmath>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/render/ShapeCache.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/UiService.h>

namespace tarnel {

namespace {
// Rounds to whole pixels within the font's limits: 14 units at scale 1.5 give 21, and 0.3 rounds
// to 0 but is raised to 1. Infinite and NaN sizes are caught first because lround has no defined
// result for them.
int PixelSize(float units) {
  if (!std::isfinite(units)) return 1;
  return std::clamp(static_cast<int>(std::lround(units)), 1, FontFace::kMaxPixelSize);
}

// Climbs to the outermost canvas and uses its factor. The result is always positive, which
// MeasureUnwrapped needs because it divides by it.
float CanvasScale(const Drawable& g) {
  const Canvas* c = g.canvas();
  while (c && c->parentCanvas()) c = c->parentCanvas();
  return c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
}
}  // namespace

Font& Text::ResolvedFont() const {
  if (font) return *font;
  return sceneObject()->engine().Service<UiService>().fonts().Get(fontStyle);
}

TextStyle Text::StyleAt(float scale) const {
  TextStyle style;
  style.pixelSize = PixelSize(static_cast<float>(fontSize) * scale);
  style.color = color;
  const RectTransform* rt = rectTransform();
  // Right-to-left layout mirrors just the horizontal half of the alignment; the vertical half is
  // taken from it unchanged.
  style.align = HorizontalOf(rt && rt->laysOutRightToLeft() ? Mirrored(alignment) : alignment);
  style.verticalAlign = VerticalOf(alignment);
  style.wrapping =
      horizontalOverflow == HorizontalWrapMode::Wrap ? TextWrapping::Wrap : TextWrapping::Overflow;
  style.lineSpacing = lineSpacing;
  return style;
}

// Colour and alignment are left out, so a label that changes just these keeps its fit. A setting
// that starts to affect fitting must be added here, or stale layouts are returned. A NaN width or
// height never compares equal and is fitted anew.
bool Text::FitKey::operator==(const FitKey& other) const {
  return text == other.text && font == other.font && style.pixelSize == other.style.pixelSize &&
         style.wrapping == other.style.wrapping && style.lineSpacing == other.style.lineSpacing &&
         minPixelSize == other.minPixelSize && width == other.width && height == other.height &&
         direction == other.direction;
}

// Although const, this writes the mutable cache, so two threads must not call it on one label at
// the same time.
FittedText Text::FitInPixels(float width, float height, float scale) const {
  const TextStyle style = StyleAt(scale);
  // The floor never exceeds the wanted size: with fontSize 14 and minFontSize 16 at scale 1 it is
  // 14, so there is no room to shrink.
  const int floor = std::min(style.pixelSize, PixelSize(static_cast<float>(minFontSize) * scale));
  Font& resolved = ResolvedFont();
  FitKey key{text, &resolved, style, floor, width, height, direction};
  if (key == m_fitKey && m_fit.pixelSize > 0) return m_fit;
  std::u16string storage;
  const std::u16string_view laidOut = LaidOutText(storage);
  if (style.wrapping == TextWrapping::Overflow || !std::isfinite(width) || !std::isfinite(height))
    // The author lets an unwrapped text run out of its box: it keeps its size.
    m_fit = FittedText{std::u16string(laidOut), style.pixelSize,
                       resolved.Measure(laidOut, style, width), false};
  else
    m_fit = FitText(resolved, laidOut, style, width, height, floor);
  m_fitKey = std::move(key);
  return m_fit;
}

void Text::MixSignature(FrameSignature& signature) const {
  Drawable::MixSignature(signature);
  signature.Mix(std::u16string_view(text));
  signature.Mix(fontSize);
  signature.Mix(minFontSize);
  signature.Mix(fontStyle);
  signature.Mix(font.get());
  signature.Mix(alignment);
  const RectTransform* rt = rectTransform();
  signature.Mix(rt && rt->laysOutRightToLeft());
  signature.Mix(horizontalOverflow);
  signature.Mix(lineSpacing);
  signature.Mix(direction);
}

void Text::Paint(const UiPaint& paint) const {
  // A negative radius selects the plain draw, since 0 already means a shadow without blur.
  PaintText(paint, {0, 0}, -1);
}

void Text::PaintShadow(const UiPaint& paint, Vector2 offset, float blur) const {
  PaintText(paint, offset, BlurBoxRadius(blur * paint.toPixels.scaleY()));
}

void Text::PaintText(const UiPaint& paint, Vector2 offset, int blurRadius) const {
  if (text.empty() || fontSize <= 0) return;
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Color drawColor = DrawColor(paint);
  if (!(drawColor.a > 0)) return;
  Rect r = rt->rect();
  // The offset is added before mapping, so it scales with the canvas: 6 units at scale 2 move the
  // shadow 12 pixels.
  r.x += offset.x;
  r.y += offset.y;
  const Affine2D& m = paint.toPixels;
  const float scale = m.scaleY();
  // The box keeps its size in pixels around its mapped centre, so a rotated label stays upright.
  const Vector2 centre = m.Map({r.x + r.width / 2, r.y + r.height / 2});
  const float w = std::fabs(r.width * m.scaleX()), h = std::fabs(r.height * scale);
  const FittedText fitted = FitInPixels(w, h, scale);
  TextStyle style = StyleAt(scale);
  // The fitted size replaces the nominal one, because the fitted text was shortened or wrapped for
  // that size.
  style.pixelSize = fitted.pixelSize;
  style.color = drawColor;
  const Rect box{centre.x - w / 2, centre.y - h / 2, w, h};
  if (blurRadius < 0)
    ResolvedFont().Draw(paint.target, fitted.text, box, style);
  else
    ResolvedFont().DrawShadow(paint.target, fitted.text, box, style, blurRadius);
}

// The result views either `text` or `storage`, so both must stay alive and unchanged while it is
// used.
std::u16string_view Text::LaidOutText(std::u16string& storage) const {
  if (direction == Direction::Auto) return text;
  // A zero-width mark of the wanted direction is each line's first strong character.
  const char16_t mark = direction == Direction::LeftToRight ? u'\u200E' : u'\u200F';
  storage.reserve(text.size() + 2);
  storage.push_back(mark);
  // The mark is repeated after each line break because direction is settled line by line: "a\nb"
  // becomes mark, a, break, mark, b.
  for (char16_t c : text) {
    storage.push_back(c);
    if (c == u'\n') storage.push_back(mark);
  }
  return storage;
}

TextMetrics Text::MeasureUnwrapped() const {
  if (text.empty() || fontSize <= 0) return {};
  // Measuring at the drawn pixel size takes in its rounding. With k at 1.5, size 14 is measured at
  // 21 pixels, and a width of 150 pixels returns as 100 units.
  const float k = CanvasScale(*this);
  TextStyle style;
  style.pixelSize = PixelSize(static_cast<float>(fontSize) * k);
  style.lineSpacing = lineSpacing;
  std::u16string storage;
  TextMetrics metrics = ResolvedFont().Measure(LaidOutText(storage), style);
  metrics.width /= k;
  metrics.height /= k;
  return metrics;
}

float Text::preferredWidth() const {
  return MeasureUnwrapped().width;
}

float Text::preferredHeight() const {
  return MeasureUnwrapped().height;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_ENUM(FontStyle, Regular, Bold);
TARNEL_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
            LowerLeft, LowerCenter, LowerRight);
TARNEL_ENUM(Text::HorizontalWrapMode, Wrap, Overflow);
TARNEL_ENUM(Text::Direction, Auto, LeftToRight, RightToLeft);
TARNEL_COMPONENT(Text, Drawable);
TARNEL_DESCRIBE(Text,
                "A label: UTF-16 text in a font, size, colour and alignment inside its rectangle.");
TARNEL_FIELDS(Text, text, fontSize, minFontSize, fontStyle, font, alignment, horizontalOverflow,
              lineSpacing, direction);
TARNEL_OPERATIONS(Text, SetText);
}  // namespace tarnel
