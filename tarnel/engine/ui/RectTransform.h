#pragma once

#include <array>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Transform.h>

namespace tarnel {

class Canvas;

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// Layout space is y up. The anchors are fractions of the parent's rectangle (0..1 each axis);
// the anchor reference point is the anchors' span interpolated at the pivot, and
// `anchoredPosition` is the pivot's offset from that point. The rectangle's size is the anchor
// span plus `sizeDelta`. A parent that is not a RectTransform counts as an empty rectangle at
// its origin, so anchors then play no part.
//
// The plain Transform's localPosition stays the stored truth (tweens and the transform maths
// move it); anchoredPosition is derived from it. Changing this rectangle (size, anchors,
// pivot) keeps the anchored positions of everything below it, the way a resized panel keeps its
// children pinned to their anchors.
//
// A root canvas with `rightToLeft` mirrors its layout: every rectangle under it sits where the
// mirror image of its authored place is (anchors, pivot and horizontal offset mirrored about
// the parent's centre line, rotation reversed), while what it draws keeps its own orientation
// (glyphs and pictures are not flipped). The stored values stay the authored ones; only the
// placement (placedPosition, the world corners, drawing and hits) follows the mirror.
// `keepLeftToRight` keeps a rectangle and everything under it where it was authored, for what
// has a physical left and right (a keyboard's keys, a play field steered left and right).
//
// World space of an overlay canvas is screen pixels with the origin at the bottom left, y up
// (the canvas's own transform maps its units to pixels).
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  bool keepLeftToRight = false;

  Vector2 anchorMin() const { return m_anchorMin; }
  Vector2 anchorMax() const { return m_anchorMax; }
  Vector2 pivot() const { return m_pivot; }
  Vector2 sizeDelta() const { return m_sizeDelta; }
  Vector2 anchoredPosition() const;

  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  // Both anchors at once (one re-layout instead of two).
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  // Sets sizeDelta so that the rectangle is `size` long on `axis` with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in this transform's own space: x, y of its bottom-left corner relative to
  // the pivot, and its width and height.
  Rect rect() const;
  // The anchor reference point in the parent's space (the pivot's place when anchoredPosition
  // is zero).
  Vector2 AnchorReference() const;

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  using Corners = std::array<Vector3, 4>;
  Corners GetLocalCorners() const;
  Corners GetWorldCorners() const;
  // Corners in the units of the canvas this rectangle belongs to, origin at the canvas's
  // bottom-left corner, y up. Without a canvas above it: the world corners.
  Corners GetCanvasCorners() const;
  // Bounding rectangle of the world corners.
  Rect worldRect() const;
  // The smallest axis-aligned rectangle holding the corners' x and y.
  static Rect BoundsOf(const Corners& corners);

  // Whether what is under this rectangle is laid out right to left: it is a root canvas with
  // rightToLeft, or sits under one with no keepLeftToRight on the way.
  bool laysOutRightToLeft() const;
  // Whether this rectangle sits mirrored in its parent's.
  bool mirroredInParent() const;

  Vector3 placedPosition() const override;
  float placedRotation() const override;
  Vector3 LocalPositionFor(Vector3 placed) const override;

  // The nearest Canvas on this object or above it, or nullptr.
  Canvas* canvas() const;

  // The parent's rectangle (an empty one at the origin when the parent is not a RectTransform).
  Rect ParentRect() const;

 protected:
  void CopyFrom(const Transform& other) override;

 private:
  // Runs `change` (which alters this rectangle) and then puts every descendant whose anchor
  // reference moved back at its old anchored position.
  template <typename F>
  void ChangeRect(F&& change);

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_sizeDelta{100, 100};
};

}  // namespace tarnel
