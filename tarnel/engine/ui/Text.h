#pragma once

#include <memory>
#include <string>

#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/TextFit.h>
#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/TextAnchor.h>

namespace tarnel {

// A label: `text` (UTF-16; '\n' breaks lines) in `color`, `fontSize` canvas units high,
// placed in its rectangle by `alignment`. `horizontalOverflow` Wrap breaks lines at the
// rectangle's width, between words (see Font); Overflow lets them run out of it.
// A wrapped text that does not fit its rectangle (a word wider than the width, lines taller
// than the height) is drawn smaller, one pixel at a time down to `minFontSize` (canvas units;
// never above `fontSize`), and when it fits not even there, its start is drawn with an ellipsis
// (see FitText). The font is `font` when set, else the engine's DejaVu Sans of `fontStyle` (with
// its CJK fallback). Drawn at the canvas's scale times the transform's scale, so a scaled-up label
// grows; rotation is not applied to text.
// Text is shaped and ordered as Font describes (joined right-to-left Arabic, mixed directions,
// marks on their letters). The preferred width is the widest line of the unwrapped, shaped
// text, measured at the size the canvas draws it and expressed in canvas units; the preferred
// height is the lines' height.
class Text : public Drawable {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };
  // The base direction of each line: Auto takes it from the line's first strong letter (an
  // Arabic name reads right to left); LeftToRight keeps a line that starts with a rank or a
  // number in a left-to-right layout, whatever script the rest is in.
  enum class Direction { Auto, LeftToRight, RightToLeft };

  std::u16string text;
  int fontSize = 14;
  int minFontSize = 16;
  FontStyle fontStyle = FontStyle::Regular;
  std::shared_ptr<Font> font;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;
  Direction direction = Direction::Auto;

  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

  // For scene data bindings, which call operations rather than set fields.
  void SetText(std::u16string value) { text = std::move(value); }

  void Paint(const UiPaint& paint) const override;
  void PaintShadow(const UiPaint& paint, Vector2 offset, float blur) const override;
  void MixSignature(FrameSignature& signature) const override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  // The font this label draws with (never null while the engine runs).
  Font& ResolvedFont() const;

  // How the label lays out in a box of `width` x `height` pixels when a canvas unit is `scale`
  // pixels: the size, the text (shortened or not) and its metrics, as Paint draws them.
  FittedText FitInPixels(float width, float height, float scale) const;
  // The style Paint draws with at `scale` pixels per canvas unit (colour aside).
  TextStyle StyleAt(float scale) const;

 private:
  // Paint, moved by `offset` (local units) and, with a blur of 0 or more pixels, as a shadow.
  void PaintText(const UiPaint& paint, Vector2 offset, int blurRadius) const;
  TextMetrics MeasureUnwrapped() const;
  // `text` as it is laid out: with a directional mark opening each line unless Auto.
  std::u16string_view LaidOutText(std::u16string& storage) const;

  // The last fit, reused while nothing it depends on changes (a label is painted every frame).
  struct FitKey {
    std::u16string text;
    const Font* font = nullptr;
    TextStyle style;
    int minPixelSize = 0;
    float width = 0;
    float height = 0;
    Direction direction = Direction::Auto;
    bool operator==(const FitKey& other) const;
  };
  mutable FitKey m_fitKey;
  mutable FittedText m_fit;
};

}  // namespace tarnel
