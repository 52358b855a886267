#pragma once

#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/Framebuffer.h>

namespace tarnel {

class Engine;

// What the canvas draws through: the screen's framebuffer and the fonts. The canvas walks its
// tree and calls the framebuffer's primitives and the fonts' Draw itself; the headless host
// keeps the framebuffer after each frame (screen capture, golden pictures), the window host
// presents it. As an engine service (`engine.Service<Renderer>()`) it sizes the framebuffer
// from the engine's screen and looks for fonts in the assets' "fonts" folder first.
class Renderer {
 public:
  explicit Renderer(Engine& engine);
  // Without an engine (tools, tests): a fixed framebuffer size.
  Renderer(int width, int height);

  // Brings the framebuffer to the engine's current screen size (the window host changes it on
  // resize) and returns it; call at the start of drawing a frame. Keeps the pixels when the
  // size did not change.
  Framebuffer& BeginFrame();

  Framebuffer& framebuffer() { return m_framebuffer; }
  const Framebuffer& framebuffer() const { return m_framebuffer; }
  FontLibrary& fonts() { return m_fonts; }

 private:
  Engine* m_engine = nullptr;
  Framebuffer m_framebuffer;
  FontLibrary m_fonts;
};

}  // namespace tarnel
