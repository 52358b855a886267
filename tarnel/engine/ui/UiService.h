#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <tarnel/engine/core/Event.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/ui/RenderService.h>

namespace tarnel {

class Canvas;
class Control;
class Engine;
class SceneObject;
class TextMesh;

// The engine's UI: keeps the enabled canvases, lays them over the screen, draws them and
// routes the pointer to their controls.
//
// Frame: at the start of each frame every canvas is fitted to the screen size; in the Render
// phase (through RenderService) the text meshes outside canvases are drawn first, then each
// root canvas in order of sortingOrder, and each canvas's tree depth first in sibling order,
// with canvas-group opacity multiplied down the tree. Inactive objects and disabled drawables
// are skipped; a subtree whose opacity is 0 is not drawn.
//
// Pointer: coordinates are screen pixels, x to the right and y DOWN from the top-left corner
// (as window systems report them). A press goes to the top-most drawable under the pointer
// that is a hit target and not below a group with blocksHits off or outside a
// RectClip; from that drawable's object upwards, the first object with an active control
// (Control) or PointerHooks handles it. The press is swallowed when that control or a group
// above it is not interactable. The calls act at once, between or inside frames; listeners run
// inside them.
class UiService {
 public:
  enum class PointerPhase { Down, Move, Up };
  using PointerCaptureId = uint64_t;

  // Pixels a press may travel and still count as a click; beyond it, it drags a scroll view.
  static constexpr float kDragThreshold = 10;

  explicit UiService(Engine& engine);
  ~UiService();
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  // The engine's fonts (those of the Renderer service).
  FontLibrary& fonts() { return m_render.renderer().fonts(); }

  // Press and release at one point. Returns whether the pointer was over a hit target.
  bool PointerClick(float x, float y);
  bool PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  // Mouse wheel steps (positive: away from the user, scrolls the content down) over a scroll view.
  void PointerScroll(float x, float y, float steps);
  // Modal pointer: a layer drawn outside the canvases (a full-screen ad, a system dialog) takes
  // every press, move and release until it releases the pointer; the canvases see none of
  // them and scrolling is swallowed. A press on the canvases in progress is cancelled without
  // a click. The latest capture wins; releasing an id that is not the current one does nothing.
  PointerCaptureId CapturePointer(std::function<void(PointerPhase, Vector2)> handler);
  void ReleasePointer(PointerCaptureId id);
  bool pointerCaptured() const { return static_cast<bool>(m_capture); }

  // Raised after a control took a click (its own listeners have run), for what answers every
  // click alike (a tap sound). The control may have been switched off by its listeners.
  Event<Control&> controlClicked;

  // The object of the top-most hit target under the pointer, or nullptr.
  SceneObject* HitTest(float x, float y);

  // Root canvases in drawing order.
  std::vector<Canvas*> canvases() const;
  // Fits every canvas to the screen now.
  void FitCanvases();

  // Called by Canvas and TextMesh when they are enabled or disabled.
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  void RegisterTextMesh(TextMesh* mesh);
  void UnregisterTextMesh(TextMesh* mesh);

 private:
  void DrawWorld(Framebuffer& target);
  void DrawCanvases(Framebuffer& target);
  // What the two passes draw from (RenderService::AddPass).
  uint64_t WorldSignature() const;
  uint64_t CanvasSignature();
  bool CanvasesCoverFramebuffer(const Framebuffer& target);
  // From the hit object upwards, the first object with an active control or pointer hooks.
  static SceneObject* HandlerFor(SceneObject* hit);
  // The pointer's travel since the last event, in the units of the canvas below it.
  Vector2 CanvasDelta(const SceneObject& over, Vector2 pixels) const;

  Engine& m_engine;
  RenderService& m_render;
  RenderService::PassId m_worldPass = 0;
  RenderService::PassId m_canvasPass = 0;
  std::vector<Ref<Canvas>> m_canvases;
  // Root canvases in drawing order, listed again into the same storage by each frame's drawing
  // (which neither adds nor removes canvases while it walks them).
  const std::vector<Canvas*>& LiveCanvases() const;
  mutable std::vector<Canvas*> m_liveCanvases;
  std::vector<Ref<TextMesh>> m_textMeshes;

  // The press in progress.
  Ref<SceneObject> m_pressed;
  Ref<SceneObject> m_pressHit;
  Vector2 m_pressAt;
  Vector2 m_lastAt;
  bool m_pressActive = false;
  bool m_hooksPressed = false;  // the hooks saw the press, so it gets the release
  bool m_dragging = false;

  std::function<void(PointerPhase, Vector2)> m_capture;
  PointerCaptureId m_captureId = 0;
  PointerCaptureId m_nextCaptureId = 0;
};

}  // namespace tarnel
