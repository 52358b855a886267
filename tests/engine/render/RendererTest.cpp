/*
 * Starts one engine on a temporary data folder and checks that the renderer's framebuffer takes
 * its size from the screen, first from the engine options and later, after a resize, when the next
 * frame begins.
 */
#include <tarnel/engine/render/Renderer.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Engine.h>
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

TEST(RendererTest, FramebufferFollowsTheScreenSize) {
  const test::TempDir folder("tarnel-renderer");
  {
    EngineOptions options;
    options.dataFolder = folder.Path();
    options.screenWidth = 90;
    options.screenHeight = 160;
    Engine engine(options);
    Renderer& renderer = engine.Service<Renderer>();
    EXPECT_EQ(renderer.framebuffer().width(), 90);
    EXPECT_EQ(renderer.framebuffer().height(), 160);

    Framebuffer& fb = renderer.BeginFrame();
    fb.Clear(Color{1, 1, 1, 1});
    fb.SetClip({0, 0, 10, 10});
    // Same size: the pixels stay and the clip is reset for the new frame.
    EXPECT_EQ(&renderer.BeginFrame(), &fb);
    EXPECT_EQ(fb.GetPixel(50, 50).r, 255);
    EXPECT_EQ(fb.clip(), (PixelRect{0, 0, 90, 160}));

    engine.SetScreenSize(160, 90);
    renderer.BeginFrame();
    // The reference taken from the first BeginFrame is still good: the framebuffer changes its
    // size in place.
    EXPECT_EQ(fb.width(), 160);
    EXPECT_EQ(fb.height(), 90);
    EXPECT_TRUE(renderer.fonts().Get().available());
  }
}

}  // namespace
}  // namespace tarnel
