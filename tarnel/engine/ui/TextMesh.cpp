/*
 * Draws a string at a point given by the object's transform, and keeps the mesh listed with the UI
 * service while it is active. The service calls Paint with a map to pixels and an opacity. Paint
 * takes its switch, tint and possibly its font from the MeshRenderer beside it. MixSignature feeds
 * the mesh's own fields to the frame signature, so a new field that Paint reads belongs there too.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/TextMesh.h>

#include <algorithm>
#include <cmath>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/MeshRenderer.h>
#include <tarnel/engine/ui/UiService.h>

namespace tarnel {

void TextMesh::OnActivate() {
  sceneObject()->engine().Service<UiService>().RegisterTextMesh(this);
}

void TextMesh::OnDeactivate() {
  // Unlike activation this copes with a missing service, when there is no list to leave.
  if (auto* ui = sceneObject()->engine().FindService<UiService>()) ui->UnregisterTextMesh(this);
}

void TextMesh::MixSignature(FrameSignature& signature) const {
  signature.Mix(std::u16string_view(text));
  signature.Mix(color);
  signature.Mix(fontSize);
  signature.Mix(characterSize);
  signature.Mix(anchor);
  signature.Mix(lineSpacing);
}

void TextMesh::Paint(const UiPaint& paint) const {
  const MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer || !renderer->isLive() || text.empty() || fontSize <= 0) return;
  const Material* material = renderer->material.get();
  Color c = color;
  if (material) {
    c.r *= material->color.r;
    c.g *= material->color.g;
    c.b *= material->color.b;
    c.a *= material->color.a;
  }
  c.a = Clamp01(c.a) * Clamp01(paint.alpha);
  // The negated test also turns away a NaN alpha, which `c.a <= 0` would let through.
  if (!(c.a > 0)) return;
  Font& font = material && material->font
                   ? *material->font
                   : sceneObject()->engine().Service<UiService>().fonts().Get();
  // With font size 13, character size 1 and a vertical scale of 2 this gives 26 pixels.
  const float units = static_cast<float>(fontSize) * characterSize * paint.toPixels.scaleY();
  TextStyle style;
  // A non-finite size becomes 1 before rounding, as lround has no defined result for it. The clamp
  // keeps tiny text at one pixel or more.
  style.pixelSize = std::clamp(static_cast<int>(std::lround(std::isfinite(units) ? units : 1)), 1,
                               FontFace::kMaxPixelSize);
  style.color = c;
  style.align = HorizontalOf(anchor);
  style.verticalAlign = VerticalOf(anchor);
  style.lineSpacing = lineSpacing;
  // A zero-size box aligns the text around its position: the anchor's point lands there.
  const Vector2 at = paint.toPixels.Map({0, 0});
  font.Draw(paint.target, text, Rect{at.x, at.y, 0, 0}, style);
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(TextMesh, Component);
TARNEL_DESCRIBE(
    TextMesh,
    "Text placed at its transform (not in a rectangle), drawn by a MeshRenderer on its object.");
TARNEL_FIELDS(TextMesh, text, color, fontSize, characterSize, anchor, lineSpacing);
}  // namespace tarnel
