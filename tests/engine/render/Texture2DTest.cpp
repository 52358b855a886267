/*
 * Checks a texture's pixel access, its PNG coding and its handling of bad input. Pixels go in as
 * bytes or floats and come back through the getters or the raw rows. A bad load or an impossible
 * size is refused with a log line, which the tests read through a LogCapture opened beforehand.
 */
#include <tarnel/engine/render/Texture2D.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>

namespace tarnel {
namespace {

TEST(Texture2DTest, PixelsAreAddressedFromTheTopLeft) {
  Texture2D texture(3, 2, TextureFormat::RGBA32);
  texture.SetPixel32(2, 1, {1, 2, 3, 4});
  // Four bytes a pixel: column 2 starts at byte 2 * 4 = 8, and its alpha is byte 11.
  EXPECT_EQ(texture.Row(1)[8], 1);
  EXPECT_EQ(texture.Row(1)[11], 4);
  EXPECT_EQ(texture.GetPixel32(2, 1), (Color32{1, 2, 3, 4}));
  texture.SetPixel(0, 0, Color{1, 0.5f, 0, 0.25f});
  // Floats round to the nearest byte: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75 gives 64.
  EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{255, 128, 0, 64}));
  EXPECT_FLOAT_EQ(texture.GetPixel(0, 0).g, 128 / 255.0f);

  // Outside: clear black, writes ignored.
  texture.SetPixel32(3, 0, {9, 9, 9, 9});
  texture.SetPixel32(-1, 0, {9, 9, 9, 9});
  EXPECT_EQ(texture.GetPixel32(3, 0), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(texture.GetPixel32(0, -1), (Color32{0, 0, 0, 0}));
}

TEST(Texture2DTest, Rgb24HasNoAlpha) {
  Texture2D texture(1, 1, TextureFormat::RGB24);
  texture.SetPixel32(0, 0, {10, 20, 30, 0});
  EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{10, 20, 30, 255}));
  EXPECT_EQ(texture.pixels().size(), 3u);
}

TEST(Texture2DTest, PngRoundTripKeepsFormatAndPixels) {
  for (TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
    Texture2D texture(5, 4, format);
    // The largest channel values are 200, 180, 7 and 120, so the casts to a byte lose nothing.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        texture.SetPixel32(x, y,
                           {uint8_t(x * 50), uint8_t(y * 60), uint8_t(x ^ y), uint8_t(x * y * 10)});
    Texture2D loaded;
    ASSERT_TRUE(loaded.ReadPng(texture.EncodePng()));
    EXPECT_EQ(loaded.format(), format);
    EXPECT_EQ(loaded.width(), 5);
    EXPECT_EQ(loaded.height(), 4);
    EXPECT_TRUE(std::equal(loaded.pixels().begin(), loaded.pixels().end(), texture.pixels().begin(),
                           texture.pixels().end()));
  }
}

TEST(Texture2DTest, FailedLoadLeavesTheTextureAsItWas) {
  Texture2D texture(2, 2, TextureFormat::RGB24);
  texture.SetPixel32(1, 1, {7, 8, 9, 255});
  LogCapture log;
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(texture.ReadPng(junk));
  EXPECT_TRUE(log.Contains("[Texture2D] ReadPng"));
  EXPECT_EQ(texture.width(), 2);
  EXPECT_EQ(texture.GetPixel32(1, 1), (Color32{7, 8, 9, 255}));
}

TEST(Texture2DTest, RefusesImpossibleSizes) {
  LogCapture log;
  EXPECT_TRUE(Texture2D(-1, 5).empty());
  EXPECT_TRUE(Texture2D(20000, 20000).empty());
  // Needs 2 * 2 * 3 = 12 bytes and gets 11.
  EXPECT_TRUE(Texture2D(2, 2, TextureFormat::RGB24, std::vector<uint8_t>(11)).empty());
  EXPECT_EQ(log.Count("[Texture2D] refused"), 3u);
  EXPECT_TRUE(Texture2D().EncodePng().empty());
}

}  // namespace
}  // namespace tarnel
