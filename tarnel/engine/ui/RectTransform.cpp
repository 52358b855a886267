/*
 * Works out where a UI rectangle lies from its anchors, pivot and sizeDelta. Nothing is cached:
 * rect() asks ParentRect(), which asks the parent's rect(), and so on up to a parent that is not a
 * RectTransform. The stored position is localPosition, so the setters of anchors, pivot and size
 * go through ChangeRect, which notes anchored positions beforehand and writes them back
 * afterwards. The right-to-left functions compute a mirrored placement on request and leave the
 * stored values as they are.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RectTransform.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Canvas.h>

namespace tarnel {

namespace {
bool Spans(const RectTransform& rt) {
  return rt.anchorMin().x != rt.anchorMax().x || rt.anchorMin().y != rt.anchorMax().y;
}

struct SavedPosition {
  RectTransform* rect;
  Vector2 anchored;
};

// A child's anchor reference follows its parent's rectangle; a grandchild's only moves when the
// child's own size follows the parent (anchors that span an axis).
void CollectPinned(const SceneObject& node, std::vector<SavedPosition>& out) {
  for (int i = 0; i < node.childCount(); ++i) {
    SceneObject* child = node.GetChild(i);
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    // Below a plain Transform the parent rectangle counts as empty whatever changes above, so
    // nothing under it needs saving.
    if (!rt) continue;
    out.push_back({rt, rt->anchoredPosition()});
    if (Spans(*rt)) CollectPinned(*child, out);
  }
}
}  // namespace

template <typename F>
void RectTransform::ChangeRect(F&& change) {
  // Positions must be read before the change, because anchoredPosition() is derived from the
  // rectangles as they stand. A child anchored to the right edge at x -10 in a centred parent 100
  // wide has localPosition.x 40; when the parent grows to 200, writing -10 back gives 90.
  std::vector<SavedPosition> saved;
  if (sceneObject()) CollectPinned(*sceneObject(), saved);
  const Vector2 own = anchoredPosition();
  change();
  SetAnchoredPosition(own);
  for (const SavedPosition& s : saved) s.rect->SetAnchoredPosition(s.anchored);
}

Rect RectTransform::ParentRect() const {
  if (!sceneObject()) return {};
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  return parentRect ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
  const Rect p = ParentRect();
  // With anchors 0.2 and 0.8 and pivot 0.25, fx is 0.35; in a parent with x -100 and width 200 the
  // reference lies at -30.
  const float fx = m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x;
  const float fy = m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y;
  return {p.x + p.width * fx, p.y + p.height * fy};
}

Vector2 RectTransform::anchoredPosition() const {
  return localPosition.xy() - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  const Vector2 ref = AnchorReference();
  localPosition.x = value.x + ref.x;
  localPosition.y = value.y + ref.y;
}

Rect RectTransform::rect() const {
  const Rect p = ParentRect();
  // In a parent 200 wide, anchors 0 to 1 and a sizeDelta.x of -20 give a width of 180, and pivot
  // 0.5 then puts x at -90.
  const float w = p.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x;
  const float h = p.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y;
  return {-m_pivot.x * w, -m_pivot.y * h, w, h};
}

void RectTransform::SetAnchorMin(Vector2 value) {
  SetAnchors(value, m_anchorMax);
}

void RectTransform::SetAnchorMax(Vector2 value) {
  SetAnchors(m_anchorMin, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == m_anchorMin && max == m_anchorMax) return;
  ChangeRect([&] {
    m_anchorMin = min;
    m_anchorMax = max;
  });
}

void RectTransform::SetPivot(Vector2 value) {
  if (value == m_pivot) return;
  ChangeRect([&] { m_pivot = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  if (value == m_sizeDelta) return;
  ChangeRect([&] { m_sizeDelta = value; });
}

// Solves the size formula of rect() for sizeDelta: a width of 150 in a parent 200 wide with
// anchors 0 to 1 needs -50. The other axis keeps its value.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect p = ParentRect();
  Vector2 delta = m_sizeDelta;
  if (axis == Axis::Horizontal)
    delta.x = size - p.width * (m_anchorMax.x - m_anchorMin.x);
  else
    delta.y = size - p.height * (m_anchorMax.y - m_anchorMin.y);
  SetSizeDelta(delta);
}

RectTransform::Corners RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0},
          Vector3{r.x + r.width, r.y + r.height, 0}, Vector3{r.x + r.width, r.y, 0}};
}

RectTransform::Corners RectTransform::GetWorldCorners() const {
  Corners corners = GetLocalCorners();
  for (Vector3& c : corners) c = TransformPoint(c);
  return corners;
}

RectTransform::Corners RectTransform::GetCanvasCorners() const {
  Corners corners = GetWorldCorners();
  // Nested canvases are climbed past, so the result is in the units of the outermost one.
  const Canvas* root = canvas();
  if (!root) return corners;
  while (const Canvas* above = root->parentCanvas()) root = above;
  const auto* rootRect = dynamic_cast<const RectTransform*>(root->transform());
  if (!rootRect) return corners;
  const Rect area = rootRect->rect();
  for (Vector3& c : corners) {
    const Vector3 local = rootRect->InverseTransformPoint(c);
    // rect() is measured from the pivot, so its corner is taken off to move the origin there: in a
    // canvas 800 wide with pivot 0.5, a local x of -400 becomes 0.
    c = {local.x - area.x, local.y - area.y, 0};
  }
  return corners;
}

Rect RectTransform::worldRect() const {
  return BoundsOf(GetWorldCorners());
}

Rect RectTransform::BoundsOf(const Corners& corners) {
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector3& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::laysOutRightToLeft() const {
  // Tested before the canvas, so keepLeftToRight wins even over rightToLeft on the same object.
  if (!sceneObject() || keepLeftToRight) return false;
  if (const auto* c = sceneObject()->GetComponent<Canvas>(); c && c->isRootCanvas())
    return c->rightToLeft;
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  return parentRect && parentRect->laysOutRightToLeft();
}

// Asks about the parent's layout only, so a root canvas's own rightToLeft mirrors what is below it
// and not the canvas itself.
bool RectTransform::mirroredInParent() const {
  if (!sceneObject() || keepLeftToRight) return false;
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  return parentRect && parentRect->laysOutRightToLeft();
}

// Mirrored, the point of this rectangle's own space at the mirror of its centre line's foot
// (2 * centre x, 0) lands on the mirror, about the parent's centre line, of where it would
// land unmirrored; that is where the origin goes, so that the rectangle covers the mirror image
// of its authored place without being flipped itself.
namespace {
Vector3 Rotated(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * 0.017453292519943295f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vector3 RectTransform::placedPosition() const {
  if (!mirroredInParent()) return localPosition;
  const Rect own = rect();
  const Rect area = ParentRect();
  // Unscaled and unrotated, with pivot 0, width 40, localPosition.x 10 and a parent centred on 0,
  // the rectangle covers 10 to 50. The foot is 40, authored.x is 50 and the result is -50, so it
  // then covers -50 to -10.
  const Vector3 foot = Rotated({(2 * own.x + own.width) * localScale.x, 0, 0}, localRotation);
  const Vector3 authored = localPosition + foot;
  return {2 * area.x + area.width - authored.x, authored.y, authored.z};
}

float RectTransform::placedRotation() const {
  return mirroredInParent() ? -localRotation : localRotation;
}

// Undoes placedPosition by mirroring back and then taking off the foot: the -50 of the example
// there gives 50 and then 10 again. Both must use the same foot formula, or a round trip would
// move the object.
Vector3 RectTransform::LocalPositionFor(Vector3 placed) const {
  if (!mirroredInParent()) return placed;
  const Rect own = rect();
  const Rect area = ParentRect();
  const Vector3 foot = Rotated({(2 * own.x + own.width) * localScale.x, 0, 0}, localRotation);
  const Vector3 authored{2 * area.x + area.width - placed.x, placed.y, placed.z};
  return authored - foot;
}

Canvas* RectTransform::canvas() const {
  for (SceneObject* o = sceneObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

void RectTransform::CopyFrom(const Transform& other) {
  Transform::CopyFrom(other);
  if (const auto* rt = dynamic_cast<const RectTransform*>(&other)) {
    // Written directly and not through the setters, so ChangeRect does not run and no descendant
    // is moved.
    m_anchorMin = rt->m_anchorMin;
    m_anchorMax = rt->m_anchorMax;
    m_pivot = rt->m_pivot;
    m_sizeDelta = rt->m_sizeDelta;
    keepLeftToRight = rt->keepLeftToRight;
  }
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(RectTransform, Transform);
TARNEL_DESCRIBE(
    RectTransform,
    "The transform of a UI object: a rectangle placed by anchors, pivot, size and position.");
TARNEL_PROPERTY(RectTransform, anchorMin, anchorMin, SetAnchorMin);
TARNEL_PROPERTY(RectTransform, anchorMax, anchorMax, SetAnchorMax);
TARNEL_PROPERTY(RectTransform, pivot, pivot, SetPivot);
TARNEL_PROPERTY(RectTransform, sizeDelta, sizeDelta, SetSizeDelta);
TARNEL_PROPERTY(RectTransform, anchoredPosition, anchoredPosition, SetAnchoredPosition);
}  // namespace tarnel
