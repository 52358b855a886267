/*
 * Supplies what drawables share: their rectangle, the canvas they belong to, their frame signature
 * and the final colour. Three sources of opacity meet here: the drawable's own colour, the state
 * tint written by a control, and the alpha handed down in the paint.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Drawable.h>

#include <tarnel/engine/render/FrameSignature.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

RectTransform* Drawable::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Drawable::OnCreate() {
  if (!rectTransform()) sceneObject()->AddComponent<RectTransform>();
}

Canvas* Drawable::canvas() const {
  // Starts at the drawable's own object, so a canvas on that same object is found first.
  for (SceneObject* o = sceneObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

void Drawable::MixSignature(FrameSignature& signature) const {
  signature.Mix(color);
  signature.Mix(m_stateTint);
}

void Drawable::PaintShadow(const UiPaint& paint, Vector2 offset, float) const {
  // The translation is applied before the map to pixels, so the offset is in local units and
  // scales with the drawable.
  Paint({paint.target, paint.toPixels * Affine2D::Translation(offset), paint.alpha,
         paint.colorOverride, paint.ui});
}

Color Drawable::TintedColor(const UiPaint& paint, Color c) const {
  // Each alpha is clamped before multiplying, so a value above 1 cannot make up for a fade
  // elsewhere.
  return {c.r * m_stateTint.r, c.g * m_stateTint.g, c.b * m_stateTint.b,
          Clamp01(c.a) * Clamp01(m_stateTint.a) * Clamp01(paint.alpha)};
}

Color Drawable::DrawColor(const UiPaint& paint) const {
  Color c = paint.colorOverride ? *paint.colorOverride : color;
  // An override keeps its exact r, g and b, untouched by the state tint.
  if (!paint.colorOverride) {
    c.r *= m_stateTint.r;
    c.g *= m_stateTint.g;
    c.b *= m_stateTint.b;
  }
  const float own = paint.colorOverride ? paint.colorOverride->a : color.a;
  // The tint's alpha applies even to an override: an override alpha of 0.5 under a tint alpha of
  // 0.5 gives 0.25 with the paint at 1.
  c.a = Clamp01(own) * Clamp01(m_stateTint.a) * Clamp01(paint.alpha);
  return c;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Drawable, Component);
TARNEL_DESCRIBE(
    Drawable,
    "Base of everything a canvas draws: its rectangle in `color`, optionally catching presses.");
TARNEL_FIELDS(Drawable, color, hitTarget);
TARNEL_OPERATIONS(Drawable, SetAlpha);
}  // namespace tarnel
