#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"

namespace tarnel {
namespace {

TEST(RendererTest, FramebufferFollowsTheScreenSize) {
  std::string folder = (std::filesystem::temp_directory_path() / "tarnel-renderer-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  {
    EngineOptions options;
    options.dataFolder = folder;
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
    EXPECT_EQ(fb.width(), 160);
    EXPECT_EQ(fb.height(), 90);
    EXPECT_TRUE(renderer.fonts().Get().available());
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarnel
