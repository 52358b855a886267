#pragma once

#include <cstdint>
#include <functional>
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
  // covering the whole framebuffer with opaque pixels.
  PassId AddPass(int order, std::string name, std::function<void(Framebuffer&)> draw,
                 std::function<bool(const Framebuffer&)> coversAll = {});
  void RemovePass(PassId id);

  // Draws one frame now. The Render phase calls it; tests and benchmarks may call it directly.
  void Render();
  uint64_t framesRendered() const { return m_framesRendered; }

 private:
  struct Pass {
    PassId id;
    int order;
    std::string name;
    std::function<void(Framebuffer&)> draw;
    std::function<bool(const Framebuffer&)> coversAll;
  };

  Renderer& m_renderer;
  std::vector<Pass> m_passes;
  PassId m_nextId = 1;
  uint64_t m_framesRendered = 0;
};

}  // namespace tarnel
