#pragma once

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/ui/Affine2D.h>

namespace tarnel {

class FrameSignature;

class Canvas;
class Framebuffer;
class SceneObject;
class UiService;

// What a UI node inherits from the nodes above it while the tree is walked: its map to
// framebuffer pixels, the canvas groups' opacity and hit blocking, and the clip of the
// masks above it (framebuffer pixels).
struct UiNodeState {
  Affine2D toPixels;
  float alpha = 1;
  bool blocksHits = true;
  bool clipped = false;
  Rect clip;

  // The state of `node` below a parent in `parent` state: its transform, its groups and masks.
  static UiNodeState Of(const SceneObject& node, const UiNodeState& parent);
  // The state of a root canvas's own node on a framebuffer of this height.
  static UiNodeState OfCanvas(const Canvas& canvas, int framebufferHeight);
  // The map from world space (y up) to framebuffer pixels.
  static Affine2D WorldToPixels(int framebufferHeight);
};

// Draws `node` (active) and its subtree in tree order.
void PaintUiTree(const SceneObject& node, const UiNodeState& state, Framebuffer& target,
                 UiService& ui);
// Mixes into `signature` everything PaintUiTree would draw `node` and its subtree from: the
// objects shown and their order, each one's map to pixels, opacity and clip, and the state of
// its drawables, text meshes and outlines. Equal signatures draw equal pictures.
void MixUiTree(const SceneObject& node, const UiNodeState& state, FrameSignature& signature);
// True when the first thing the tree draws is an opaque drawable covering the whole framebuffer
// (so nothing drawn before it can show).
bool UiTreeCoversFramebuffer(const SceneObject& node, const UiNodeState& state,
                             const Framebuffer& target);
// Sets `hit` to every node of the subtree, in drawing order, with a hit target under the
// framebuffer point `point`; the last one set is the top-most.
void HitUiTree(const SceneObject& node, const UiNodeState& state, Vector2 point,
               const SceneObject*& hit);

}  // namespace tarnel
