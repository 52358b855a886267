/*
 * Walks an object tree depth first for four purposes: painting, signing, testing full coverage and
 * hit testing. Each walk derives a child's state from its parent's, so matrix, opacity, clip and
 * hit blocking flow downwards without being stored on the objects. The caller passes the state
 * already derived for the starting node, and inactive children are skipped. Painting, signing and
 * the coverage search must agree on order and on what they skip, since the last two stand for what
 * the first draws.
 */
#include <tarnel/engine/ui/UiTree.h>

#include <algorithm>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/Outline.h>
#include <tarnel/engine/ui/RectClip.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/SoftShadow.h>
#include <tarnel/engine/ui/TextMesh.h>

namespace tarnel {

namespace {
// All four corners are needed, because under rotation any of them can be the extreme one.
Rect PixelBounds(const Affine2D& m, Rect r) {
  return RectTransform::BoundsOf({m.Map({r.x, r.y}), m.Map({r.x + r.width, r.y}),
                                  m.Map({r.x, r.y + r.height}),
                                  m.Map({r.x + r.width, r.y + r.height})});
}

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give a size of zero, not a negative one: x ranges 0 to 10 and 20
  // to 30 give x0 = 20, x1 = 10 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ApplyClip(Framebuffer& target, const UiNodeState& state) {
  if (state.clipped)
    target.SetClip(state.clip);
  else
    target.ResetClip();
}
}  // namespace

Affine2D UiNodeState::WorldToPixels(int framebufferHeight) {
  return {1, 0, 0, -1, 0, static_cast<float>(framebufferHeight)};
}

// Starts from a copy of the parent's state, so whatever this node does not change is inherited.
UiNodeState UiNodeState::Of(const SceneObject& node, const UiNodeState& parent) {
  UiNodeState state = parent;
  // The parent's matrix stands on the left, so the node's local transform applies first. This
  // precedes the loop because a mask needs the finished matrix for its bounds.
  state.toPixels = parent.toPixels * Affine2D::Local(*node.transform());
  for (const auto& component : node.components()) {
    Component* c = component.get();
    if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
      if (!group->enabled()) continue;
      const float a = Clamp01(group->alpha);
      // Under a parent opacity of 0.5, a group alpha of 0.5 gives 0.25, or 0.5 when it ignores
      // parent groups. The latter also discards what earlier groups on the same node contributed.
      state.alpha = group->ignoreParentGroups ? a : state.alpha * a;
      state.blocksHits =
          group->ignoreParentGroups ? group->blocksHits : state.blocksHits && group->blocksHits;
    } else if (auto* mask = dynamic_cast<RectClip*>(c)) {
      const auto* rt = dynamic_cast<const RectTransform*>(node.transform());
      if (!mask->enabled() || !rt) continue;
      // The clip is an upright pixel rectangle, so a rotated mask clips to its bounding box.
      // Nested masks can only shrink it.
      const Rect bounds = PixelBounds(state.toPixels, rt->rect());
      state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
      state.clipped = true;
    }
  }
  return state;
}

UiNodeState UiNodeState::OfCanvas(const Canvas& canvas, int framebufferHeight) {
  // The root state holds nothing but the flip to pixels, so transforms and groups above the canvas
  // object play no part.
  UiNodeState root;
  root.toPixels = WorldToPixels(framebufferHeight);
  return Of(*canvas.sceneObject(), root);
}

void PaintUiTree(const SceneObject& node, const UiNodeState& state, Framebuffer& target,
                 UiService& ui) {
  // This ends the whole subtree, including children whose group ignores its parents.
  if (!(state.alpha > 0)) return;
  if (state.clipped && (state.clip.width <= 0 || state.clip.height <= 0)) return;
  // The clip is set when the node first draws something, which spares nodes that hold no drawable
  // the call.
  bool clipSet = false;
  const Outline* outlines[4];
  int outlineCount = 0;
  const SoftShadow* shadow = nullptr;
  // Effects are gathered before anything is drawn, so they work wherever they stand among the
  // components. The first four enabled outlines and the first enabled shadow count.
  for (const auto& component : node.components()) {
    if (auto* o = dynamic_cast<const Outline*>(component.get());
        o && o->enabled() && outlineCount < 4)
      outlines[outlineCount++] = o;
    if (auto* s = dynamic_cast<const SoftShadow*>(component.get()); s && s->enabled() && !shadow)
      shadow = s;
  }
  for (const auto& component : node.components()) {
    const Component* c = component.get();
    if (!c->enabled()) continue;
    const auto* drawable = dynamic_cast<const Drawable*>(c);
    const auto* mesh = drawable ? nullptr : dynamic_cast<const TextMesh*>(c);
    if (!drawable && !mesh) continue;
    if (!clipSet) {
      ApplyClip(target, state);
      clipSet = true;
    }
    const UiPaint paint{target, state.toPixels, state.alpha, nullptr, ui};
    if (drawable) {
      // Back to front: the shadow, then the outlines, then the drawable over both. Text meshes get
      // neither.
      if (shadow) shadow->PaintBehind(*drawable, paint);
      for (int i = 0; i < outlineCount; ++i) outlines[i]->PaintBehind(*drawable, paint);
      drawable->Paint(paint);
    } else {
      mesh->Paint(paint);
    }
  }
  // Children come after their parent's own drawables, and later siblings after earlier ones, so
  // the later ones lie on top.
  for (int i = 0; i < node.childCount(); ++i) {
    const SceneObject* child = node.GetChild(i);
    if (child->ownActive()) PaintUiTree(*child, UiNodeState::Of(*child, state), target, ui);
  }
}

void MixUiTree(const SceneObject& node, const UiNodeState& state, FrameSignature& signature) {
  // The node is mixed before the early returns, so a hidden subtree still counts as present while
  // changes inside it do not alter the signature.
  signature.Mix(&node);
  if (!(state.alpha > 0)) return;
  if (state.clipped && (state.clip.width <= 0 || state.clip.height <= 0)) return;
  signature.Mix(state.toPixels);
  signature.Mix(state.alpha);
  signature.Mix(state.clipped);
  if (state.clipped) signature.Mix(state.clip);
  bool rectMixed = false;
  for (const auto& component : node.components()) {
    const Component* c = component.get();
    if (!c->enabled()) continue;
    if (const auto* drawable = dynamic_cast<const Drawable*>(c)) {
      signature.Mix(c);
      // The rectangle is mixed once for a node, at its first enabled drawable.
      if (!rectMixed) {
        if (const RectTransform* rt = drawable->rectTransform()) signature.Mix(rt->rect());
        rectMixed = true;
      }
      drawable->MixSignature(signature);
    } else if (const auto* mesh = dynamic_cast<const TextMesh*>(c)) {
      signature.Mix(c);
      mesh->MixSignature(signature);
    } else if (const auto* outline = dynamic_cast<const Outline*>(c)) {
      // Outlines past the four that are painted are mixed as well; that can change the signature
      // without changing the picture, but not the reverse.
      signature.Mix(c);
      outline->MixSignature(signature);
    } else if (const auto* shadow = dynamic_cast<const SoftShadow*>(c)) {
      signature.Mix(c);
      shadow->MixSignature(signature);
    }
  }
  for (int i = 0; i < node.childCount(); ++i) {
    const SceneObject* child = node.GetChild(i);
    if (child->ownActive()) MixUiTree(*child, UiNodeState::Of(*child, state), signature);
  }
}

namespace {
// The first drawable or text mesh the painter would draw below `node`, with its node's state.
const Component* FirstDrawn(const SceneObject& node, const UiNodeState& state, UiNodeState& at) {
  // The same tests and order as PaintUiTree, stopping at the first find. `at` is written only
  // then, so it means nothing when the result is null.
  if (!(state.alpha > 0)) return nullptr;
  if (state.clipped && (state.clip.width <= 0 || state.clip.height <= 0)) return nullptr;
  for (const auto& component : node.components()) {
    const Component* c = component.get();
    if (c->enabled() && (dynamic_cast<const Drawable*>(c) || dynamic_cast<const TextMesh*>(c))) {
      at = state;
      return c;
    }
  }
  for (int i = 0; i < node.childCount(); ++i) {
    const SceneObject* child = node.GetChild(i);
    if (!child->ownActive()) continue;
    if (const Component* c = FirstDrawn(*child, UiNodeState::Of(*child, state), at)) return c;
  }
  return nullptr;
}
}  // namespace

bool UiTreeCoversFramebuffer(const SceneObject& node, const UiNodeState& state,
                             const Framebuffer& target) {
  UiNodeState at;
  // The cast also gives null when nothing is drawn or when a text mesh comes first, and neither
  // proves coverage.
  const auto* drawable = dynamic_cast<const Drawable*>(FirstDrawn(node, state, at));
  if (!drawable || !drawable->DrawsOpaqueRect() || at.alpha < 1 || at.clipped ||
      !at.toPixels.axisAligned())
    return false;
  const RectTransform* rt = drawable->rectTransform();
  if (!rt) return false;
  // The map is known to be axis aligned here, so these bounds are the drawn rectangle itself and
  // not a larger box around it.
  const Rect r = PixelBounds(at.toPixels, rt->rect());
  return r.x <= 0 && r.y <= 0 && r.x + r.width >= static_cast<float>(target.width()) &&
         r.y + r.height >= static_cast<float>(target.height());
}

void HitUiTree(const SceneObject& node, const UiNodeState& state, Vector2 point,
               const SceneObject*& hit) {
  // A point outside the clip rules out the children too, as their clip lies within this one.
  if (state.clipped && !state.clip.Contains(point)) return;
  // Blocking skips this node's own drawables but not its children, since a group below that
  // ignores its parents can allow hits again. Opacity is not tested.
  if (state.blocksHits) {
    Affine2D inverse;
    bool inverted = false, tried = false;
    for (const auto& component : node.components()) {
      const auto* drawable = dynamic_cast<const Drawable*>(component.get());
      if (!drawable || !drawable->enabled() || !drawable->hitTarget) continue;
      const RectTransform* rt = drawable->rectTransform();
      if (!rt) continue;
      if (!tried) {
        // The inverse is computed at most once for a node, and only if it has a candidate. A map
        // that cannot be inverted, as with a scale of zero, leaves the node without a hit.
        inverted = state.toPixels.Invert(inverse);
        tried = true;
      }
      if (inverted && rt->rect().Contains(inverse.Map(point))) {
        // One hit is enough for the node. Children visited afterwards may overwrite it, which
        // matches their being painted on top.
        hit = &node;
        break;
      }
    }
  }
  for (int i = 0; i < node.childCount(); ++i) {
    const SceneObject* child = node.GetChild(i);
    if (child->ownActive()) HitUiTree(*child, UiNodeState::Of(*child, state), point, hit);
  }
}

}  // namespace tarnel
