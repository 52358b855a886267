#include <tarnel/engine/render/ScreenCapture.h>

#include <vector>

namespace tarnel {

Texture2D CaptureFramebuffer(const Framebuffer& framebuffer) {
  if (framebuffer.width() == 0 || framebuffer.height() == 0) return Texture2D{};
  // The framebuffer's layout is already RGB24 top-down: one copy into the texture's storage.
  const size_t bytes = framebuffer.stride() * static_cast<size_t>(framebuffer.height());
  std::vector<uint8_t> pixels(framebuffer.data(), framebuffer.data() + bytes);
  return Texture2D(framebuffer.width(), framebuffer.height(), TextureFormat::RGB24,
                   std::move(pixels));
}

}  // namespace tarnel
