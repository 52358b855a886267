/*
 * Captures a framebuffer as a texture, sends it through PNG and back, and compares the bytes at
 * each stage with the framebuffer's own.
 */
#include <tarnel/engine/render/ScreenCapture.h>

#include <gtest/gtest.h>

#include <tarnel/engine/render/Png.h>

namespace tarnel {
namespace {

TEST(ScreenCaptureTest, PhoneScreenBecomesAnRgbPngOfItsSize) {
  Framebuffer fb(1080, 1920);
  fb.Clear(Color{0.2f, 0.4f, 0.6f, 1});
  fb.FillRect({100, 200, 300, 400}, Color{1, 0, 0, 0.5f});
  const Texture2D capture = CaptureFramebuffer(fb);
  ASSERT_EQ(capture.format(), TextureFormat::RGB24);
  ASSERT_EQ(capture.width(), 1080);
  ASSERT_EQ(capture.height(), 1920);
  // Equal bytes from start to end mean the framebuffer holds three bytes a pixel with no padding
  // between rows, 1080 * 3 = 3240 a row here.
  EXPECT_TRUE(std::equal(capture.pixels().begin(), capture.pixels().end(), fb.data()));

  const auto decoded = DecodePng(capture.EncodePng());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 1080);
  EXPECT_EQ(decoded->height, 1920);
  EXPECT_EQ(decoded->channels, 3);  // no alpha channel
  EXPECT_TRUE(std::equal(decoded->pixels.begin(), decoded->pixels.end(), fb.data()));
}

TEST(ScreenCaptureTest, EmptyFramebufferGivesEmptyTexture) {
  EXPECT_TRUE(CaptureFramebuffer(Framebuffer{}).empty());
}

}  // namespace
}  // namespace tarnel
