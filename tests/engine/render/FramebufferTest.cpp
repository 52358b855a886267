/*
 * Draws onto small framebuffers and reads the pixels back, checking blend arithmetic, coverage,
 * clipping, texture sampling, rotation, lines and quads. Each test builds its own framebuffer, so
 * none depends on another's order. Many rely on a new framebuffer starting as opaque black and
 * draw without clearing first. Where rounding or filtering leaves slack, the comparison takes a
 * tolerance, per channel or on a count of touched pixels; elsewhere values must match exactly.
 */
#include <tarnel/engine/render/Framebuffer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tarnel {
namespace {

// Passed as a coordinate and as an alpha; in both roles the tests expect nothing to be drawn.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes channels as 0 to 255 but alpha as a plain float, which is passed on unclamped so that
// tests can hand in 2, -1 or NaN.
Color Rgb(int r, int g, int b, float a = 1) {
  return Color{r / 255.0f, g / 255.0f, b / 255.0f, a};
}

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance) {
  // Widened to int so that the difference can be negative and the tolerance is compared as a
  // number.
  const auto off = [&](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) > tolerance; };
  // Alpha takes no part in the comparison. The message casts to int because a uint8_t would be
  // streamed as a character.
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
    return ::testing::AssertionFailure()
           << "got (" << int{actual.r} << "," << int{actual.g} << "," << int{actual.b} << ") want ("
           << int{expected.r} << "," << int{expected.g} << "," << int{expected.b} << ") within "
           << tolerance;
  return ::testing::AssertionSuccess();
}

// The comparison includes alpha, so a black pixel whose alpha is not 255 counts too. Faintly
// blended edge pixels count as much as solid ones.
int CountNotBlack(const Framebuffer& fb) {
  int count = 0;
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x)
      if (fb.GetPixel(x, y) != Color32{0, 0, 0, 255}) ++count;
  return count;
}

// Tolerance is zero here, so the rounding itself is under test. With alpha 0.25 the weight is 64
// and the destination keeps 191/255: 200 gives 149.8, stored as 150, and 50 gives 37.45, stored as
// 37.
TEST(FramebufferTest, FillRectBlendsSourceOverExactly) {
  struct Case {
    Color32 dst;
    Color src;
    Color32 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, Rgb(255, 255, 255, 1), {255, 255, 255}},
      {{0, 0, 0}, Rgb(255, 255, 255, 0), {0, 0, 0}},
      {{0, 0, 0}, Rgb(255, 255, 255, 0.5f), {128, 128, 128}},   // alpha 0.5 -> 128/255
      {{200, 100, 50}, Rgb(0, 0, 0, 0.25f), {150, 75, 37}},     // alpha 64: d * 191 / 255
      {{255, 255, 255}, Rgb(255, 0, 0, 0.75f), {255, 64, 64}},  // alpha 191
      {{10, 20, 30}, Rgb(90, 180, 250, 2.0f), {90, 180, 250}},  // alpha clamps to 1
      {{10, 20, 30}, Rgb(90, 180, 250, -1.0f), {10, 20, 30}},   // and to 0
      {{10, 20, 30}, Rgb(90, 180, 250, kNaN), {10, 20, 30}},
  };
  for (const Case& c : cases) {
    Framebuffer fb(1, 1);
    fb.Clear(Rgb(c.dst.r, c.dst.g, c.dst.b));
    fb.FillRect({0, 0, 1, 1}, c.src);
    EXPECT_TRUE(Near(fb.GetPixel(0, 0), c.expected, 0)) << "alpha " << c.src.a;
  }
}

// Every (source, destination, alpha) combination against round((s*a + d*(255-a)) / 255).
TEST(FramebufferTest, UniformBlendIsCorrectlyRoundedForAllInputs) {
  // One pixel for each possible destination value, so a single fill tests 256 of them.
  Framebuffer fb(256, 1);
  std::vector<uint8_t> ramp(256 * 3);
  for (int d = 0; d < 256; ++d) ramp[d * 3] = ramp[d * 3 + 1] = ramp[d * 3 + 2] = uint8_t(d);
  int mismatches = 0;
  for (int a = 1; a < 256; ++a) {
    for (int s = 0; s < 256; ++s) {
      // The fill blends in place, so the ramp has to be restored before each one. The copy relies
      // on the pixels being three packed bytes each.
      std::memcpy(fb.data(), ramp.data(), ramp.size());
      fb.FillRect({0, 0, 256, 1}, Rgb(s, s, s, a / 255.0f));
      for (int d = 0; d < 256; ++d) {
        // The quotient can't land exactly on a half, because 255 is odd, so how lround treats ties
        // never matters. For s = 0, d = 50, a = 64 it is 9550 / 255 = 37.45, so 37 is wanted.
        const int want = static_cast<int>(std::lround((s * a + d * (255 - a)) / 255.0));
        // Counted rather than asserted per pixel: the loops make over 16 million comparisons, and
        // a broken blend would flood the output.
        if (fb.Row(0)[d * 3] != want) ++mismatches;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The clip lets through one pixel of six and the colour has alpha 0, yet the whole picture must
// take the colour and read back with alpha 255.
TEST(FramebufferTest, ClearIgnoresClipAndAlpha) {
  Framebuffer fb(3, 2);
  fb.SetClip({1, 1, 1, 1});
  fb.Clear(Rgb(10, 20, 30, 0.0f));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(fb.GetPixel(x, y), (Color32{10, 20, 30, 255}));
}

// The covered rectangles are half-open: x1 and y1 are the first pixels outside. A pixel belongs to
// the shape when its centre does. The rectangle from 2.4 to 5.6 across holds the centres 2.5 to
// 5.5, so columns 2 to 5; from 2.6 to 3.6 down it holds just 3.5, so row 3.
TEST(FramebufferTest, ShapesAreClippedAtEveryEdge) {
  struct Case {
    Rect rect;
    PixelRect covered;
  };
  const Case cases[] = {
      {{-5, -5, 8, 8}, {0, 0, 3, 3}},            // off the top-left corner
      {{8, 7, 100, 100}, {8, 7, 10, 10}},        // off the bottom-right
      {{-1e30f, 4, 2e30f, 1}, {0, 4, 10, 5}},    // absurdly wide
      {{2.4f, 2.6f, 3.2f, 1.0f}, {2, 3, 6, 4}},  // pixel centres decide coverage
      {{4, 4, -2, -2}, {2, 2, 4, 4}},            // negative size: the same area
      {{20, 20, 5, 5}, {}},                      // entirely outside
      {{kNaN, 0, 5, 5}, {}},
  };
  for (const Case& c : cases) {
    Framebuffer fb(10, 10);
    fb.FillRect(c.rect, Rgb(255, 255, 255));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inside =
            x >= c.covered.x0 && x < c.covered.x1 && y >= c.covered.y0 && y < c.covered.y1;
        ASSERT_EQ(fb.GetPixel(x, y).r, inside ? 255 : 0)
            << "rect " << c.rect.x << "," << c.rect.y << " pixel " << x << "," << y;
      }
  }
}

// Everything is drawn in opaque white onto one framebuffer, with no clearing between calls. The
// first fill already whitens the clip area, so the later calls are tested by what they leave
// black: a single pixel spilled outside the clip by one of them stays visible to the end.
TEST(FramebufferTest, ClipRectLimitsEveryPrimitive) {
  Texture2D texture(4, 4, TextureFormat::RGB24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture.SetPixel32(x, y, {255, 255, 255, 255});
  std::vector<uint8_t> fullMask(100, 255);
  Framebuffer fb(10, 10);
  fb.SetClip({3, 3, 4, 4});
  fb.FillRect({0, 0, 10, 10}, Rgb(255, 255, 255));
  fb.DrawTexture(texture, {0, 0, 10, 10});
  fb.DrawTextureRotated(texture, {0, 0, 10, 10}, 30);
  fb.FillQuad({0, 0}, {10, 0}, {0, 10}, Rgb(255, 255, 255));
  fb.DrawLine({0, 0}, {10, 10}, Rgb(255, 255, 255), 3);
  fb.BlendMask(0, 0, fullMask.data(), 10, 10, 10, Rgb(255, 255, 255));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 3 && x < 7 && y >= 3 && y < 7;
      EXPECT_EQ(fb.GetPixel(x, y).r, inside ? 255 : 0) << x << "," << y;
    }
  // The clip is set as x, y, width and height but reported as pixel edges, so the full area reads
  // 0, 0, 10, 10.
  fb.ResetClip();
  EXPECT_EQ(fb.clip(), (PixelRect{0, 0, 10, 10}));
}

// Builds a texture one texel high, with the texels from left to right. RGBA32 keeps each texel's
// own alpha, which the edge-bleeding test needs.
Texture2D Strip(std::initializer_list<Color32> texels, FilterMode filter) {
  Texture2D texture(static_cast<int>(texels.size()), 1, TextureFormat::RGBA32);
  int x = 0;
  for (Color32 c : texels) texture.SetPixel32(x++, 0, c);
  texture.SetFilterMode(filter);
  return texture;
}

TEST(FramebufferTest, PointScalingRepeatsEachTexel) {
  Texture2D texture(2, 2, TextureFormat::RGB24);
  texture.SetFilterMode(FilterMode::Point);
  const Color32 texels[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int i = 0; i < 4; ++i) texture.SetPixel32(i % 2, i / 2, texels[i]);
  Framebuffer fb(6, 6);
  fb.DrawTexture(texture, {1, 1, 4, 4});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
      // Undoes the offset of 1 and the scale of 2 to find the texel. Pixel (3, 2) gives row 0,
      // column 1, so index 1, which is green.
      const Color32 want = inside ? texels[((y - 1) / 2) * 2 + (x - 1) / 2] : Color32{0, 0, 0};
      EXPECT_EQ(fb.GetPixel(x, y), want) << x << "," << y;
    }
}

TEST(FramebufferTest, BilinearScalingIsSmoothAndShrinkingAverages) {
  Framebuffer fb(8, 1);
  // Each texel spans four pixels. Pixel 0 has its centre at 0.125 texels, left of the first
  // texel's centre at 0.5, so it stays pure black, and pixel 7 likewise stays white. Pixels 3 and
  // 4, at 0.875 and 1.125, lie between the two centres and must be mixtures.
  fb.DrawTexture(Strip({{0, 0, 0, 255}, {255, 255, 255, 255}}, FilterMode::Bilinear), {0, 0, 8, 1});
  EXPECT_EQ(fb.GetPixel(0, 0).r, 0);
  EXPECT_EQ(fb.GetPixel(7, 0).r, 255);
  for (int x = 1; x < 8; ++x) EXPECT_GE(fb.GetPixel(x, 0).r, fb.GetPixel(x - 1, 0).r);
  EXPECT_GT(fb.GetPixel(3, 0).r, 0);
  EXPECT_LT(fb.GetPixel(4, 0).r, 255);

  // An 8x8 checkerboard shrunk to one pixel is its average, not one of its texels.
  Texture2D checker(8, 8, TextureFormat::RGB24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t v = (x + y) % 2 ? 255 : 0;
      checker.SetPixel32(x, y, {v, v, v, 255});
    }
  Framebuffer one(1, 1);
  one.DrawTexture(checker, {0, 0, 1, 1});
  // Half the texels are 0 and half 255, so the true average is 127.5; the tolerance leaves room
  // for how it is summed.
  EXPECT_TRUE(Near(one.GetPixel(0, 0), {128, 128, 128}, 3));
}

// Texel alpha and tint alpha multiply: 128 at half tint gives about 64, so red 255 over black
// becomes 64. In the fourth case the weight is 64 and the blue under it adds 200 * 191 / 255 =
// 149.8, which makes 214.
TEST(FramebufferTest, TextureAlphaTintAndFade) {
  struct Case {
    Color32 texel;
    Color tint;
    Color32 under;
    Color32 expected;
  };
  const Case cases[] = {
      {{255, 0, 0, 128}, {1, 1, 1, 1}, {0, 0, 0}, {128, 0, 0}},
      {{255, 0, 0, 128}, {1, 1, 1, 0.5f}, {0, 0, 0}, {64, 0, 0}},
      {{255, 255, 255, 255}, {0, 1, 0.5f, 1}, {0, 0, 0}, {0, 255, 128}},
      {{255, 255, 255, 255}, {1, 1, 1, 0.25f}, {0, 0, 200}, {64, 64, 214}},
      {{0, 0, 0, 0}, {1, 1, 1, 1}, {50, 60, 70}, {50, 60, 70}},
      {{10, 20, 30, 255}, {1, 1, 1, 0}, {50, 60, 70}, {50, 60, 70}},
  };
  for (const Case& c : cases) {
    Texture2D texture(1, 1, TextureFormat::RGBA32);
    texture.SetPixel32(0, 0, c.texel);
    Framebuffer fb(3, 3);
    fb.Clear(Rgb(c.under.r, c.under.g, c.under.b));
    TextureDrawOptions options;
    options.tint = c.tint;
    fb.DrawTexture(texture, {0, 0, 3, 3}, options);
    EXPECT_TRUE(Near(fb.GetPixel(1, 1), c.expected, 1)) << "texel alpha " << int{c.texel.a};
  }
}

// Enlarging a sprite must not pull the colour of fully transparent texels into its edge.
TEST(FramebufferTest, TransparentTexelsDoNotBleedIntoEdges) {
  // The clear texels are green, so a leak has a channel of its own. Averaging red and clear green
  // without weighting by alpha would give a half-green colour at half alpha, and the green would
  // show along the edge.
  const Texture2D sprite =
      Strip({{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 255, 0, 0}}, FilterMode::Bilinear);
  Framebuffer fb(30, 1);
  fb.DrawTexture(sprite, {0, 0, 30, 1});
  for (int x = 0; x < 30; ++x) EXPECT_EQ(fb.GetPixel(x, 0).g, 0) << x;
  EXPECT_EQ(fb.GetPixel(0, 0).r, 255);
}

TEST(FramebufferTest, SourceRectMirroringAndPartlyOffscreen) {
  const Texture2D strip = Strip(
      {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}}, FilterMode::Point);
  Framebuffer fb(4, 1);
  // Reads just the red channel, where the strip's texels carry their distinct values.
  const auto row = [&] {
    std::vector<int> r;
    for (int x = 0; x < 4; ++x) r.push_back(fb.GetPixel(x, 0).r);
    return r;
  };
  // The strip is drawn at one pixel per texel from x = -2, so pixel 0 must show the third texel.
  // Restarting the strip at the screen edge would give 10, 20 instead.
  fb.DrawTexture(strip, {-2, 0, 4, 1});  // the left half hangs off screen
  EXPECT_EQ(row(), (std::vector<int>{30, 40, 0, 0}));

  fb.Clear(Rgb(0, 0, 0));
  TextureDrawOptions middle;
  // The source is given in texels: start at texel 1 and take two, which then stretch to two pixels
  // each.
  middle.source = {1, 0, 2, 1};
  fb.DrawTexture(strip, {0, 0, 4, 1}, middle);
  EXPECT_EQ(row(), (std::vector<int>{20, 20, 30, 30}));

  fb.Clear(Rgb(0, 0, 0));
  // A negative width mirrors the picture within the same area, x from 0 to 4.
  fb.DrawTexture(strip, {4, 0, -4, 1});
  EXPECT_EQ(row(), (std::vector<int>{40, 30, 20, 10}));
}

// Changes a texture in three ways between draws: per pixel, by raw writes, and by loading a PNG.
// Anything the framebuffer kept from an earlier draw would show here as old pixels.
TEST(FramebufferTest, ChangedTexturesAreRedrawnWithTheirNewPixels) {
  Texture2D texture(2, 2, TextureFormat::RGB24);
  Framebuffer fb(4, 4);
  fb.DrawTexture(texture, {0, 0, 4, 4});
  texture.SetPixel32(0, 0, {255, 255, 255, 255});
  texture.SetPixel32(1, 0, {255, 255, 255, 255});
  fb.DrawTexture(texture, {0, 0, 4, 4});
  // This pixel samples between the two top texels, and both were set, so the result is 255
  // whichever filter is in use.
  EXPECT_EQ(fb.GetPixel(1, 0).r, 255);

  std::memset(texture.data(), 9, texture.pixels().size());
  // Follows the direct write through data(), which, unlike SetPixel32, is a plain memory write
  // that the texture has no part in.
  texture.CommitPixels();
  fb.DrawTexture(texture, {0, 0, 4, 4});
  EXPECT_EQ(fb.GetPixel(1, 0).r, 9);

  const std::vector<uint8_t> png = Texture2D(1, 1, TextureFormat::RGB24).EncodePng();
  ASSERT_TRUE(texture.ReadPng(png));
  fb.DrawTexture(texture, {0, 0, 4, 4});
  EXPECT_EQ(fb.GetPixel(3, 3).r, 0);
}

TEST(FramebufferTest, RotationTurnsCounterClockwiseOnScreen) {
  Texture2D texture(2, 2, TextureFormat::RGB24);
  texture.SetFilterMode(FilterMode::Point);
  const Color32 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  texture.SetPixel32(0, 0, red);
  texture.SetPixel32(1, 0, green);
  texture.SetPixel32(0, 1, blue);
  texture.SetPixel32(1, 1, white);
  Framebuffer fb(2, 2);
  // A quarter turn to the left brings the right-hand column, green over white, to the top row, and
  // the top row, red then green, to the left-hand column read from the bottom up.
  fb.DrawTextureRotated(texture, {0, 0, 2, 2}, 90);
  EXPECT_EQ(fb.GetPixel(0, 0), green);
  EXPECT_EQ(fb.GetPixel(1, 0), white);
  EXPECT_EQ(fb.GetPixel(0, 1), red);
  EXPECT_EQ(fb.GetPixel(1, 1), blue);

  // A full turn is the unrotated picture; 45 degrees keeps the area about the same.
  fb.DrawTextureRotated(texture, {0, 0, 2, 2}, 360);
  EXPECT_EQ(fb.GetPixel(0, 0), red);
  Framebuffer big(100, 100);
  Texture2D solid(1, 1, TextureFormat::RGB24);
  solid.SetPixel32(0, 0, white);
  big.DrawTextureRotated(solid, {30, 30, 40, 40}, 45);
  // The square is 40 by 40, so 1600 pixels; the slack is for pixels along the slanted edges.
  EXPECT_NEAR(CountNotBlack(big), 1600, 80);
  EXPECT_EQ(big.GetPixel(50, 50), white);
  // After the turn the corners point along the axes. This pixel's centre is 18.5 from the middle
  // on both axes, 37 in sum, beyond the diamond's reach of 20 * sqrt(2), about 28.3.
  EXPECT_EQ(big.GetPixel(31, 31), (Color32{0, 0, 0}));  // the corner turned away
}

TEST(FramebufferTest, LinesHaveNoGapsAndQuadsFillTheirArea) {
  Framebuffer fb(50, 50);
  fb.DrawLine({2, 10}, {40, 10}, Rgb(255, 255, 255));
  // The length is 40 - 2 = 38 at a thickness of one pixel; the end at x = 40 adds no extra pixel.
  EXPECT_EQ(CountNotBlack(fb), 38);
  fb.Clear(Rgb(0, 0, 0));
  fb.DrawLine({3, 3}, {45, 30}, Rgb(255, 255, 255));
  // The end rows are left out, since the line may only partly cover them. The rows between must
  // each hold at least one fully white pixel.
  for (int y = 4; y < 30; ++y) {
    int inRow = 0;
    for (int x = 0; x < 50; ++x) inRow += fb.GetPixel(x, y).r == 255;
    EXPECT_GE(inRow, 1) << "row " << y;
  }
  fb.Clear(Rgb(0, 0, 0));
  // The quad is given by one corner and its two neighbours; the fourth follows as (45 + 5 - 25, 25
  // + 25 - 5) = (25, 45). The area is 800.
  fb.FillQuad({25, 5}, {45, 25}, {5, 25}, Rgb(255, 255, 255));  // a diamond, side 20*sqrt(2)
  EXPECT_NEAR(CountNotBlack(fb), 800, 40);
  fb.Clear(Rgb(0, 0, 0));
  fb.DrawLine({kNaN, 0}, {10, 10}, Rgb(255, 255, 255));
  // The three corners lie on one line, so the quad has no area.
  fb.FillQuad({0, 0}, {10, 0}, {20, 0}, Rgb(255, 255, 255));  // degenerate
  EXPECT_EQ(CountNotBlack(fb), 0);
}

// The calls on the empty framebuffer have no result to compare; they pass by returning. The count
// at the end covers the other direction, empty textures drawn onto a real framebuffer.
TEST(FramebufferTest, EmptyTexturesAndFramebuffersDrawNothing) {
  Framebuffer empty;
  Texture2D texture(2, 2);
  empty.FillRect({0, 0, 10, 10}, Rgb(255, 255, 255));
  empty.DrawTexture(texture, {0, 0, 10, 10});
  empty.Clear(Rgb(1, 2, 3));
  Framebuffer fb(4, 4);
  fb.DrawTexture(Texture2D{}, {0, 0, 4, 4});
  fb.DrawTextureQuad(Texture2D{}, {0, 0}, {4, 0}, {0, 4});
  EXPECT_EQ(CountNotBlack(fb), 0);
}

}  // namespace
}  // namespace tarnel
