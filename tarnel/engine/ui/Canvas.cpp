/*
 * Lays a root canvas over the screen and keeps it registered with the UI service while it is
 * active. Creation makes sure there is a RectTransform before fitting it to the engine's screen
 * size. FitScreen remembers the last screen size and reference width, so repeated calls return
 * early until one of them changes.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Canvas.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/UiService.h>

namespace tarnel {

Canvas* Canvas::parentCanvas() const {
  // Starts at the parent, so a canvas never finds itself.
  for (SceneObject* o = sceneObject()->parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

RectTransform* Canvas::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Canvas::OnCreate() {
  if (!rectTransform()) sceneObject()->AddComponent<RectTransform>();
  Engine& engine = sceneObject()->engine();
  FitScreen(engine.screenWidth(), engine.screenHeight());
}

void Canvas::OnActivate() {
  sceneObject()->engine().Service<UiService>().RegisterCanvas(this);
}

void Canvas::OnDeactivate() {
  // The result may be null here, in which case there is nothing to unregister from.
  if (auto* ui = sceneObject()->engine().FindService<UiService>()) ui->UnregisterCanvas(this);
}

void Canvas::FitScreen(int screenWidth, int screenHeight) {
  if (!isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt || screenWidth <= 0 || screenHeight <= 0) return;
  const int reference =
      screenWidth > screenHeight ? referenceWidthLandscape : referenceWidthPortrait;
  if (reference <= 0) return;
  // The reference width is compared too, so changing it refits the canvas on an unchanged screen.
  if (screenWidth == m_fittedWidth && screenHeight == m_fittedHeight &&
      reference == m_fittedReference)
    return;
  m_fittedWidth = screenWidth;
  m_fittedHeight = screenHeight;
  m_fittedReference = reference;
  // On a 1080 x 1920 screen with reference 720 the factor is 1.5: the rectangle becomes 720 x 1280
  // units, centred at pixel (540, 960).
  m_scaleFactor = static_cast<float>(screenWidth) / static_cast<float>(reference);
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta({w / m_scaleFactor, h / m_scaleFactor});
  rt->localPosition = {w / 2, h / 2, 0};
  rt->localScale = {m_scaleFactor, m_scaleFactor, 1};
  rt->localRotation = 0;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Canvas, Component);
TARNEL_DESCRIBE(
    Canvas,
    "The root of a UI tree: maps its units to screen pixels and draws the drawables below it.");
TARNEL_FIELDS(Canvas, referenceWidthPortrait, referenceWidthLandscape, sortingOrder, rightToLeft);
}  // namespace tarnel
