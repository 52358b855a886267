#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/ui/Affine2D.h>

namespace tarnel {

class Canvas;
class FrameSignature;
class Framebuffer;
class RectTransform;
class UiService;

// What a drawable is drawn with: the framebuffer, the map from its own rectangle's space to
// framebuffer pixels (y down) and the opacity of the canvas groups above it. An effect (an
// outline) draws the drawable's shape again in its own colour through `colorOverride`.
struct UiPaint {
  Framebuffer& target;
  Affine2D toPixels;
  float alpha = 1;
  const Color* colorOverride = nullptr;
  UiService& ui;
};

// Base of everything a canvas draws. A drawable draws its own RectTransform's rectangle in
// `color`; `color.a` multiplies with the canvas groups above it. `hitTarget` makes the
// rectangle catch pointer presses (and hide whatever lies beneath from them).
// Drawables are drawn by their canvas in tree order: depth first, in sibling order, so a
// later sibling covers an earlier one. A disabled drawable, or one on an inactive object, is
// neither drawn nor hit.
class Drawable : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool hitTarget = true;

  // Keeps r, g and b.
  void SetAlpha(float alpha) { color.a = alpha; }
  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // Draws the drawable. Called by the UI service during the render phase.
  virtual void Paint(const UiPaint& paint) const = 0;
  // Draws its shadow in the paint's override colour, moved by `offset` and blurred by `blur`
  // (local units; SoftShadow). This one draws the shape moved and not blurred.
  virtual void PaintShadow(const UiPaint& paint, Vector2 offset, float blur) const;
  // Mixes in everything Paint draws from besides the rectangle and the paint (which the UI
  // tree mixes in): the colour and tint here, a subclass's own fields in its override.
  virtual void MixSignature(FrameSignature& signature) const;

  // Sizes a content size fitter gives this drawable, in canvas units.
  virtual float minWidth() const { return 0; }
  virtual float preferredWidth() const { return 0; }
  virtual float minHeight() const { return 0; }
  virtual float preferredHeight() const { return 0; }

  // True when Paint fills the whole rectangle with fully opaque pixels, given an opacity of 1
  // from above (a solid colour, or an opaque texture stretched over it).
  virtual bool PaintsOpaqueRect() const { return false; }
  // PaintsOpaqueRect, with the tint of a control that targets it taken into account.
  bool DrawsOpaqueRect() const { return m_stateTint.a >= 1 && PaintsOpaqueRect(); }

  // The colour it is drawn in: `color` times the state tint of a control that targets it, its
  // alpha times the groups' opacity. An override replaces the colour but keeps the opacity.
  Color DrawColor(const UiPaint& paint) const;
  // Another colour of the drawable (a border's) tinted and faded as `color` is.
  Color TintedColor(const UiPaint& paint, Color c) const;

 protected:
  // The alpha of the state tint of a control that targets it.
  float stateAlpha() const { return m_stateTint.a; }
  // Gives the object a RectTransform when it has none. Subclasses that override OnCreate call it.
  void OnCreate() override;

 private:
  friend class Control;
  Color m_stateTint{1, 1, 1, 1};
};

}  // namespace tarnel
