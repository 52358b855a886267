#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/Renderer.h>

namespace tarnel {

class Engine;

// Draws every frame into the screen's framebuffer (the engine's Renderer service: RGB, the
// engine's screen size) in the engine's Render phase: the framebuffer is brought to the screen
// size, cleared to `clearColor`, then the draw passes run in order of their `order` (equal
// orders in the order they were added). A pass may say that it starts by painting every pixel
// opaquely (a full-screen background); then the clear and the passes before it, which it
// would hide, are skipped. The headless host simply keeps the result, so screen
// captures and golden pictures work without a window; a window host presents framebuffer()
// after each frame step.
class RenderService {
 public:
  // Pass orders used by the engine: the world (text meshes outside canvases), the overlay
  // canvases on top of it, debug lines on top of everything.
  static constexpr int kWorldPass = 0;
  static constexpr int kCanvasPass = 100;
  static constexpr int kDebugPass = 1000;

  explicit RenderService(Engine& engine);
  RenderService(const RenderService&) = delete;
  RenderService& operator=(const RenderService&) = delete;

  const Framebuffer& framebuffer() const { return m_renderer.framebuffer(); }
  Framebuffer& framebuffer() { return m_renderer.framebuffer(); }
  Renderer& renderer() { return m_renderer; }

  Color clearColor{0, 0, 0, 1};

  using PassId = uint64_t;
  // Passes may be added or removed while a frame is drawn; that applies from the next frame.
  // `coversAll`, when given, is asked before each frame whether the pass will begin by
  // covering the whole framebuffer with opaque pixels. `signature`, when given, gives a value
  // that changes whenever the pass would draw something else, or nothing while what it draws
  // changes by itself (a countdown); a pass without one is taken to change every frame.
  PassId AddPass(int order, std::string name, std::function<void(Framebuffer&)> draw,
                 std::function<bool(const Framebuffer&)> coversAll = {},
                 std::function<std::optional<uint64_t>()> signature = {});
  void RemovePass(PassId id);

  // Draws one frame now. The Render phase calls it; tests and benchmarks may call it directly.
  // While unchanged frames are skipped, a frame that would come out as the last drawn one is
  // not drawn: the framebuffer keeps that picture.
  void Render();
  uint64_t framesRendered() const { return m_framesRendered; }

  // The engine's "frame needs drawing" signal: true when the next frame would differ from the
  // last one drawn (the screen size, the clear colour, a pass's signature, a pass without one,
  // a pass added or removed, or RequestRedraw). A window host that skips unchanged frames
  // presents only frames that were drawn and may sleep while nothing needs drawing.
  bool FrameNeedsDrawing() const;
  void SetSkipUnchangedFrames(bool skip) { m_skipUnchangedFrames = skip; }
  // Whether the last Render drew (it always does unless unchanged frames are skipped).
  bool lastFrameDrawn() const { return m_lastFrameDrawn; }
  // Draws the next frame whatever the signatures say (the window was uncovered).
  void RequestRedraw() { m_redrawRequested = true; }

 private:
  struct Pass {
    PassId id;
    int order;
    std::string name;
    std::function<void(Framebuffer&)> draw;
    std::function<bool(const Framebuffer&)> coversAll;
    std::function<std::optional<uint64_t>()> signature;
  };
  // The whole frame's signature, or nothing when some pass changes by itself.
  std::optional<uint64_t> FrameSignatureNow() const;

  Engine& m_engine;

  Renderer& m_renderer;
  std::vector<Pass> m_passes;
  std::vector<Pass> m_passSnapshot;  // what Render walks, so a pass may add or remove passes
  PassId m_nextId = 1;
  uint64_t m_framesRendered = 0;
  // The signature of the last frame drawn; nothing before the first or when it had none.
  std::optional<uint64_t> m_drawn;
  bool m_skipUnchangedFrames = false;
  bool m_lastFrameDrawn = false;
  bool m_redrawRequested = false;
};

}  // namespace tarnel
