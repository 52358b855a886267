/*
 * Turns rectangles in a drawable's local space into framebuffer calls. Each function maps the
 * corners through the paint's matrix, then picks a rectangle call when the axes stay aligned and a
 * parallelogram or simpler fallback when they do not. Lengths such as radius, border and blur are
 * scaled by the map's vertical scale alone. The paint's alpha is not applied here, so callers pass
 * colours that already include it.
 */
#include <tarnel/engine/ui/UiDraw.h>

#include <utility>

#include <tarnel/engine/render/Framebuffer.h>

namespace tarnel {

namespace {
struct Corners {
  Vector2 topLeft, topRight, bottomLeft;
};

// Three corners are enough, because an affine map turns a rectangle into a parallelogram. Local y
// points up, so the top edge is at r.y + r.height.
Corners Map(const Affine2D& m, Rect r) {
  return {m.Map({r.x, r.y + r.height}), m.Map({r.x + r.width, r.y + r.height}), m.Map({r.x, r.y})};
}
}  // namespace

void DrawUiRect(const UiPaint& paint, Rect local, Color color) {
  if (!(color.a > 0)) return;
  const Corners c = Map(paint.toPixels, local);
  if (paint.toPixels.axisAligned()) {
    float x0 = c.topLeft.x, x1 = c.topRight.x, y0 = c.topLeft.y, y1 = c.bottomLeft.y;
    // A map that mirrors an axis swaps the edges; sorting them keeps the width and height from
    // going negative.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    paint.target.FillRect({x0, y0, x1 - x0, y1 - y0}, color);
  } else {
    paint.target.FillQuad(c.topLeft, c.topRight, c.bottomLeft, color);
  }
}

namespace {
// Gives the true shape only for an axis-aligned map; callers test that first.
Rect PixelRectOf(const UiPaint& paint, Rect local) {
  const Corners c = Map(paint.toPixels, local);
  float x0 = c.topLeft.x, x1 = c.topRight.x, y0 = c.topLeft.y, y1 = c.bottomLeft.y;
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void DrawUiShape(const UiPaint& paint, Rect local, Color tint, const UiShape& shape) {
  if (!paint.toPixels.axisAligned()) {
    Color flat = tint;
    if (shape.ramp && !shape.ramp->empty()) {
      // The flat fallback uses the ramp's first stop, multiplied by the tint, in place of the
      // whole gradient.
      const Color first = shape.ramp->stops.front().color;
      flat = {tint.r * first.r, tint.g * first.g, tint.b * first.b, tint.a * first.a};
    }
    DrawUiRect(paint, local, flat);
    return;
  }
  const float scale = paint.toPixels.scaleY();
  ShapeFill fill;
  fill.color = tint;
  if (shape.ramp && !shape.ramp->empty()) {
    fill.stops = shape.ramp->stops;
    // The direction goes through the matrix as a vector, without translation, so the gradient
    // follows the flip from y up to y down.
    fill.direction = paint.toPixels.ApplyVector(shape.ramp->Direction());
  }
  paint.target.FillRoundedRect(PixelRectOf(paint, local), shape.radius * scale, fill,
                               {shape.borderWidth * scale, shape.borderColor});
}

void DrawUiShadow(const UiPaint& paint, Rect local, float radius, float blur, Color color,
                  std::optional<Rect> coveredBy) {
  if (!(color.a > 0)) return;
  if (!paint.toPixels.axisAligned()) {
    DrawUiRect(paint, local, color);
    return;
  }
  const float scale = paint.toPixels.scaleY();
  std::optional<Rect> cover;
  if (coveredBy) cover = PixelRectOf(paint, *coveredBy);
  paint.target.DrawShadow(PixelRectOf(paint, local), radius * scale, blur * scale, color, cover);
}

void DrawUiTexture(const UiPaint& paint, Rect local, const Texture2D& texture, Rect source,
                   Color tint) {
  if (!(tint.a > 0) || texture.empty()) return;
  const Corners c = Map(paint.toPixels, local);
  TextureDrawOptions options;
  options.source = source;
  options.tint = tint;
  if (paint.toPixels.axisAligned()) {
    // The size is left signed here, unlike in DrawUiRect. With the usual flip and a 100 pixel high
    // target, a local rectangle {0, 0, 10, 20} becomes {0, 80, 10, 20}; a mirrored map gives a
    // negative width or height.
    paint.target.DrawTexture(
        texture,
        {c.topLeft.x, c.topLeft.y, c.topRight.x - c.topLeft.x, c.bottomLeft.y - c.topLeft.y},
        options);
  } else {
    paint.target.DrawTextureQuad(texture, c.topLeft, c.topRight, c.bottomLeft, options);
  }
}

}  // namespace tarnel
