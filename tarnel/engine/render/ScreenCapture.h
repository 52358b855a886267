#pragma once

#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel {

// The whole framebuffer as an RGB24 texture of the same size (row 0 at the top), made with a
// single copy of the pixels. Call it after the frame is drawn (an end-of-frame routine) so the
// picture shows the finished frame. An empty framebuffer gives an empty texture.
Texture2D CaptureFramebuffer(const Framebuffer& framebuffer);

}  // namespace tarnel
