#pragma once

#include <cmath>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Transform.h>

namespace tarnel {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. The UI walks its tree with one of
// these per node (local units to framebuffer pixels), so a node's corners cost one multiply.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vector2 Map(Vector2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  // Maps a direction (no translation).
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  // This map after `inner`: (this * inner)(p) = this(inner(p)).
  constexpr Affine2D operator*(const Affine2D& inner) const {
    return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }

  // True when the axes stay parallel to the framebuffer's (no rotation or shear).
  bool axisAligned() const { return b == 0 && c == 0; }
  float determinant() const { return a * d - b * c; }
  // The inverse map; a degenerate map (zero scale) gives false.
  bool Invert(Affine2D& out) const {
    const float det = determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
  }
  // Length of the image of a unit step along local y: how many pixels one unit of height is.
  float scaleY() const { return std::sqrt(c * c + d * d); }
  float scaleX() const { return std::sqrt(a * a + b * b); }

  static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // The local map of a transform: scale, then rotation about z, then translation to where it
  // is placed in its parent.
  static Affine2D Local(const Transform& t) {
    const float rotation = t.placedRotation();
    const Vector3 at = t.placedPosition();
    const float r = rotation * 0.017453292519943295f;
    const float cs = rotation == 0 ? 1.0f : std::cos(r);
    const float sn = rotation == 0 ? 0.0f : std::sin(r);
    return {cs * t.localScale.x,
            sn * t.localScale.x,
            -sn * t.localScale.y,
            cs * t.localScale.y,
            at.x,
            at.y};
  }
};

}  // namespace tarnel
