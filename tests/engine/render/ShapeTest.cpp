// Rounded rectangles, colour ramps, borders and soft shadows: golden pictures of each on small
// canvases (exact but for the golden's one level), and the properties a picture does not show
// at a glance.

#include <tarnel/engine/render/Framebuffer.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <tarnel/engine/render/ScreenCapture.h>
#include "tests/engine/support/Golden.h"

namespace tarnel {
namespace {

// Takes colour channels as 0 to 255 but alpha as 0 to 1, so the numbers here can be held against
// the bytes GetPixel returns.
Color Rgb(int r, int g, int b, float a = 1) {
  return Color{r / 255.0f, g / 255.0f, b / 255.0f, a};
}

const Color kBackground = Rgb(40, 44, 60);

Framebuffer Canvas(int width, int height) {
  Framebuffer fb(width, height);
  fb.Clear(kBackground);
  return fb;
}

// Sizes are compared first because std::equal reads as many bytes from b as a has; a smaller b
// would be read past its end.
bool SamePixels(const Framebuffer& a, const Framebuffer& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.stride() * a.height(), b.data());
}

// One picture: draw gets a canvas of this size already filled with kBackground.
struct GoldenCase {
  const char* fixture;
  int width, height;
  std::function<void(Framebuffer&)> draw;
};

const std::vector<ColorStop> kSunset = {{Rgb(255, 200, 60), 0}, {Rgb(230, 80, 90), 1}};
const std::vector<ColorStop> kThreeStops = {
    {Rgb(60, 200, 120), 0}, {Rgb(250, 250, 250), 0.5f}, {Rgb(60, 120, 230), 1}};
// Both stops are the same red and only alpha falls, so a darker tone in between could come only
// from the mixing.
const std::vector<ColorStop> kToClear = {{Rgb(255, 60, 60), 0}, {Rgb(255, 60, 60, 0), 1}};

TEST(ShapeGoldenTest, EachPrimitiveMatchesItsPicture) {
  const GoldenCase cases[] = {
      {"shape_rounded.png", 64, 40,
       [](Framebuffer& fb) {
         fb.FillRoundedRect({4, 4, 56, 32}, 10, {Rgb(240, 190, 50)});
       }},
      // A radius beyond half the shorter side makes a pill, and a circle of a square.
      {"shape_pill_and_circle.png", 72, 32,
       [](Framebuffer& fb) {
         // The shorter side is 23, so the radius of 100 shrinks to 11.5; the 21 by 21 square below
         // gets 10.5 and becomes a circle.
         fb.FillRoundedRect({3, 4, 40, 23}, 100, {Rgb(90, 200, 120)});
         fb.FillRoundedRect({47, 5, 21, 21}, 50, {Rgb(230, 90, 90)});
       }},
      {"shape_ramp_vertical.png", 48, 48,
       [](Framebuffer& fb) {
         fb.FillRoundedRect({4, 4, 40, 40}, 8, {Color{1, 1, 1, 1}, kSunset, {0, 1}});
       }},
      {"shape_ramp_horizontal_three_stops.png", 64, 24,
       [](Framebuffer& fb) {
         fb.FillRoundedRect({2, 2, 60, 20}, 4, {Color{1, 1, 1, 1}, kThreeStops, {1, 0}});
       }},
      {"shape_ramp_angle.png", 48, 48,
       [](Framebuffer& fb) {
         // The direction has length 1, as 0.6 * 0.6 + 0.8 * 0.8 = 1, and leans more down than
         // right.
         fb.FillRoundedRect({4, 4, 40, 40}, 0, {Color{1, 1, 1, 1}, kSunset, {0.6f, 0.8f}});
       }},
      // Mixed premultiplied: the red fades into the background without going dark.
      {"shape_ramp_to_transparent.png", 48, 24,
       [](Framebuffer& fb) {
         fb.FillRoundedRect({2, 2, 44, 20}, 6, {Color{1, 1, 1, 1}, kToClear, {1, 0}});
       }},
      {"shape_border.png", 64, 40,
       [](Framebuffer& fb) {
         fb.FillRoundedRect({4, 4, 56, 32}, 12, {Rgb(60, 120, 230)}, {3, Rgb(250, 250, 250)});
       }},
      // A translucent fill shows the background through it, not the border.
      {"shape_border_translucent_fill.png", 40, 40,
       [](Framebuffer& fb) {
         fb.FillRoundedRect({4, 4, 32, 32}, 16, {Rgb(250, 250, 250, 0.25f)},
                            {2, Rgb(240, 190, 50)});
       }},
      {"shape_shadow.png", 72, 48,
       [](Framebuffer& fb) {
         // The shadow goes down first so that the shape covers it; it sits 2 to the right and 4
         // below.
         fb.DrawShadow({14, 14, 44, 24}, 8, 6, Color{0, 0, 0, 0.6f});
         fb.FillRoundedRect({12, 10, 44, 24}, 8, {Rgb(240, 190, 50)});
       }},
      {"shape_shadow_hard.png", 48, 32,
       [](Framebuffer& fb) {
         fb.DrawShadow({6, 6, 36, 20}, 6, 0, Color{0, 0, 0, 0.6f});
       }},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    Framebuffer fb = Canvas(c.width, c.height);
    c.draw(fb);
    test::ExpectMatchesGolden(CaptureFramebuffer(fb), c.fixture);
  }
}

TEST(ShapeGoldenTest, TextShadowMatchesItsPicture) {
  // A mask standing for a line of text: two bars.
  std::vector<uint8_t> mask(20 * 10, 0);
  // The bars fill columns 2 to 7 and 12 to 17 of rows 2 to 7, which leaves an empty edge of 2
  // pixels all round.
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 18; ++x)
      if (x < 8 || x > 11) mask[y * 20 + x] = 255;
  Framebuffer fb = Canvas(40, 30);
  fb.BlendBlurredMask(12, 12, mask.data(), 20, 10, 20, 1, Color{0, 0, 0, 0.8f});
  fb.BlendMask(10, 9, mask.data(), 20, 10, 20, Rgb(250, 250, 250));
  test::ExpectMatchesGolden(CaptureFramebuffer(fb), "shape_mask_shadow.png");
}

TEST(ShapeTest, SquareCornersAndNoRampDrawAsFillRect) {
  // The fractional position leaves partly covered edge pixels, so the two paths must agree on
  // coverage as well as on colour, both opaque and translucent.
  for (const Color colour : {Rgb(200, 100, 50), Rgb(200, 100, 50, 0.4f)}) {
    Framebuffer rounded = Canvas(20, 20), plain = Canvas(20, 20);
    rounded.FillRoundedRect({2.4f, 3.6f, 11, 9}, 0, {colour});
    plain.FillRect({2.4f, 3.6f, 11, 9}, colour);
    EXPECT_TRUE(SamePixels(rounded, plain));
  }
}

TEST(ShapeTest, RadiusBeyondHalfTheShorterSideIsHalfOfIt) {
  // The height of 18 is the shorter side, so 1000 must act as 9.
  Framebuffer huge = Canvas(40, 30), half = Canvas(40, 30);
  huge.FillRoundedRect({5, 5, 30, 18}, 1000, {Rgb(90, 200, 120)});
  half.FillRoundedRect({5, 5, 30, 18}, 9, {Rgb(90, 200, 120)});
  EXPECT_TRUE(SamePixels(huge, half));
}

TEST(ShapeTest, RoundedShapesAreMirrorSymmetric) {
  // With 20 the middle lies between two pixels, with 21 it runs through one; the margin of 2 on
  // every side keeps the shape centred on the canvas.
  for (const int size : {20, 21}) {
    Framebuffer fb = Canvas(size + 4, size + 4);
    fb.FillRoundedRect({2, 2, static_cast<float>(size), static_cast<float>(size)}, 7.5f,
                       {Rgb(250, 250, 250)}, {2, Rgb(200, 60, 60)});
    for (int y = 0; y < fb.height(); ++y)
      for (int x = 0; x < fb.width(); ++x) {
        ASSERT_EQ(fb.GetPixel(x, y), fb.GetPixel(fb.width() - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(fb.GetPixel(x, y), fb.GetPixel(x, fb.height() - 1 - y)) << x << "," << y;
        ASSERT_EQ(fb.GetPixel(x, y), fb.GetPixel(y, x)) << x << "," << y;
      }
  }
}

TEST(ShapeTest, RampEndsAreItsStopsAndItNeverDarkensIntoATransparentStop) {
  Framebuffer fb(10, 40);
  fb.Clear(Color{1, 1, 1, 1});
  fb.FillRoundedRect({0, 0, 10, 40}, 0, {Color{1, 1, 1, 1}, kSunset, {0, 1}});
  // Pixel centres: 1/80 of the way down, and 1/80 from the end.
  EXPECT_EQ(fb.GetPixel(5, 0), (Color32{255, 199, 60, 255}));
  // At 79/80 of the ramp red is 255 - 25 * 79/80 = 230.3 and blue 60 + 30 * 79/80 = 89.6, stored
  // as 230 and 90.
  EXPECT_EQ(fb.GetPixel(5, 39), (Color32{230, 81, 90, 255}));
  fb.Clear(Color{1, 1, 1, 1});
  fb.FillRoundedRect({0, 0, 10, 40}, 0, {Color{1, 1, 1, 1}, kToClear, {0, 1}});
  for (int y = 0; y < 40; ++y) {
    const Color32 p = fb.GetPixel(5, y);
    EXPECT_EQ(p.r, 255) << y;  // red over white: red stays full however faint
    // The red stop's green is 60 and white's is 255, so green may only climb as the red fades. The
    // first row has no row above it and is held against the stop's own 60.
    EXPECT_GE(p.g, y == 0 ? 60 : fb.GetPixel(5, y - 1).g) << y;
  }
  // Alpha here is 255/80, about 3, so green is 255 - 195 * 3/255 = 252.7, rounded to 253.
  EXPECT_EQ(fb.GetPixel(5, 39), (Color32{255, 253, 253, 255}));  // alpha 3 of 255
}

TEST(ShapeTest, RampColoursAreTintedAndFadedByTheFillColour) {
  Framebuffer tinted = Canvas(8, 8), flat = Canvas(8, 8);
  // One stop makes a flat ramp, so the outcome is a plain product: red 200 * 0.5 = 100, green and
  // blue times 1, alpha 1 * 0.5.
  const std::vector<ColorStop> one = {{Rgb(200, 100, 250), 0}};
  tinted.FillRoundedRect({0, 0, 8, 8}, 0, {Color{0.5f, 1, 1, 0.5f}, one, {0, 1}});
  flat.FillRect({0, 0, 8, 8}, Rgb(100, 100, 250, 0.5f));
  EXPECT_TRUE(SamePixels(tinted, flat));
}

TEST(ShapeTest, ZeroBlurShadowIsTheShapeItself) {
  Framebuffer shadow = Canvas(40, 30), shape = Canvas(40, 30);
  shadow.DrawShadow({5, 5, 30, 20}, 6, 0, Color{0, 0, 0, 0.5f});
  shape.FillRoundedRect({5, 5, 30, 20}, 6, {Color{0, 0, 0, 0.5f}});
  EXPECT_TRUE(SamePixels(shadow, shape));
}

TEST(ShapeTest, TallShadowsFoldTheirMiddleRowsExactly) {
  // The kept mask of a tall shape stops at its first middle row; the picture must be what a
  // shape short enough to keep whole would give, row for row at the ends.
  Framebuffer tall = Canvas(60, 300), shortOne = Canvas(60, 100);
  tall.DrawShadow({10, 10, 40, 280}, 10, 9, Color{0, 0, 0, 1});
  shortOne.DrawShadow({10, 10, 40, 80}, 10, 9, Color{0, 0, 0, 1});
  // Both shapes stay 10 away from the top and bottom of their canvases, so rows 0 to 49 match from
  // the top, and 299 - y pairs with 99 - y from the bottom.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(tall.GetPixel(x, y), shortOne.GetPixel(x, y)) << x << "," << y;
      ASSERT_EQ(tall.GetPixel(x, 299 - y), shortOne.GetPixel(x, 99 - y)) << x << "," << y;
    }
  EXPECT_EQ(tall.GetPixel(30, 150), (Color32{0, 0, 0, 255}));
}

TEST(ShapeTest, ClippedShapesDrawOnlyInsideTheClip) {
  Framebuffer clipped = Canvas(40, 40), whole = Canvas(40, 40);
  const auto draw = [](Framebuffer& fb) {
    fb.DrawShadow({6, 8, 30, 26}, 9, 5, Color{0, 0, 0, 0.5f});
    fb.FillRoundedRect({4, 4, 30, 26}, 9, {Color{1, 1, 1, 1}, kThreeStops, {0.5f, 0.5f}},
                       {2, Rgb(10, 10, 10)});
  };
  clipped.SetClip({10, 12, 17, 15});
  draw(clipped);
  draw(whole);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The clip is 17 by 15 at (10, 12), so its last column is 26 and its last row 26. Inside,
      // the ramp must still run over the whole shape's box and not the clip's.
      const bool inside = x >= 10 && x < 27 && y >= 12 && y < 27;
      const Color32 expected = inside ? whole.GetPixel(x, y) : Color32{40, 44, 60, 255};
      ASSERT_EQ(clipped.GetPixel(x, y), expected) << x << "," << y;
    }
}

TEST(ShapeTest, BadGeometryDrawsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Framebuffer fb = Canvas(10, 10);
  fb.FillRoundedRect({nan, 0, 5, 5}, 2, {Rgb(255, 0, 0)});
  fb.FillRoundedRect({0, 0, 5, 5}, nan, {Color{1, 1, 1, 1}, kSunset, {nan, 1}},
                     {nan, Rgb(255, 0, 0)});
  // The left part of this one would lie on the canvas, but a width of 1e30 is refused altogether.
  fb.DrawShadow({0, 0, 1e30f, 5}, 2, 3, Color{0, 0, 0, 1});
  fb.DrawShadow({0, 0, 0, 5}, 2, 3, Color{0, 0, 0, 1});
  // (the NaN radius and direction fall back to square and downwards; it does draw)
  Framebuffer expected = Canvas(10, 10);
  // No border is expected: the NaN border width counts as none.
  expected.FillRoundedRect({0, 0, 5, 5}, 0, {Color{1, 1, 1, 1}, kSunset, {0, 1}});
  EXPECT_TRUE(SamePixels(fb, expected));
}

}  // namespace
}  // namespace tarnel
