/*
 * Owns the framebuffer and fonts that drawing goes through, and matches the framebuffer to the
 * engine's screen size before a frame.
 */
#include <tarnel/engine/render/Renderer.h>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

Renderer::Renderer(Engine& engine)
    : m_engine(&engine),
      m_framebuffer(engine.screenWidth(), engine.screenHeight()),
      m_fonts({engine.assetsFolder() / "fonts"}) {}

Renderer::Renderer(int width, int height) : m_framebuffer(width, height) {}

Framebuffer& Renderer::BeginFrame() {
  // A clip left from the previous frame would otherwise cut this one.
  m_framebuffer.ResetClip();
  if (m_engine && (m_engine->screenWidth() != m_framebuffer.width() ||
                   m_engine->screenHeight() != m_framebuffer.height()))
    m_framebuffer.Resize(m_engine->screenWidth(), m_engine->screenHeight());
  return m_framebuffer;
}

}  // namespace tarnel
