// A small scene drawn with every primitive, compared with a checked-in picture.
// TARNEL_UPDATE_GOLDEN=1 rewrites the picture instead (look at it before committing).

#include <gtest/gtest.h>

#include <cmath>

#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/Renderer.h>
#include <tarnel/engine/render/ScreenCapture.h>
#include "tests/engine/support/Golden.h"

namespace tarnel {
namespace {

// A round sprite with a soft edge and a highlight: alpha and bilinear filtering both show.
Texture2D Ball(int size) {
  Texture2D texture(size, size, TextureFormat::RGBA32);
  // Half the size serves as both the radius and the centre, and adding 0.5 to x and y measures
  // from pixel centres.
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Solid up to one texel inside the rim, then fading to nothing at it: with r = 8, a texel at
      // d = 7.5 gets alpha 0.5.
      const float alpha = Clamp01(r - d);
      // Brightest around a point a third of the radius up and left of the centre: full within 0.2
      // r of it, gone at 1.2 r.
      const float light =
          Clamp01(1.2f - std::sqrt((dx + r / 3) * (dx + r / 3) + (dy + r / 3) * (dy + r / 3)) / r);
      texture.SetPixel(x, y, Color{0.9f, 0.3f + 0.6f * light, 0.1f + 0.5f * light, alpha});
    }
  return texture;
}

// Much of the scene is translucent, so the order of the calls is part of the picture. Changing the
// order, a position or a colour means rewriting the golden file.
void DrawScene(Renderer& renderer) {
  Framebuffer& fb = renderer.BeginFrame();
  fb.Clear(Color{0.08f, 0.1f, 0.2f, 1});
  // Eight bands of 40 pixels span the full width of 320.
  for (int i = 0; i < 8; ++i)
    fb.FillRect({i * 40.0f, 0, 40, 200}, Color{0.1f * i, 0.5f, 1.0f - 0.1f * i, 0.25f});
  fb.FillRect({16, 120, 288, 64}, Color{1, 1, 1, 0.85f});
  fb.FillRect({24, 128, 272, 48}, Color{0.2f, 0.6f, 0.3f, 0.6f});

  const Texture2D ball = Ball(16);
  fb.DrawTexture(ball, {236, 20, 64, 64});
  TextureDrawOptions faded;
  faded.tint = Color{0.5f, 0.8f, 1, 0.5f};
  fb.DrawTexture(ball, {200, 60, 32, 32}, faded);
  Texture2D bar(4, 1, TextureFormat::RGB24);
  for (int x = 0; x < 4; ++x)
    bar.SetPixel32(x, 0, {uint8_t(60 * x + 60), 200, uint8_t(255 - 60 * x), 255});
  // Keeps the four colours as hard steps, so the turned bar shows sampling without smoothing.
  bar.SetFilterMode(FilterMode::Point);
  fb.DrawTextureRotated(bar, {150, 40, 60, 12}, 30);
  fb.DrawLine({16, 110}, {304, 100}, Color{1, 1, 0, 1});

  TextStyle title;
  title.pixelSize = 30;
  title.color = Color{1, 1, 1, 1};
  renderer.fonts().Get(FontStyle::Bold).Draw(fb, u"Tarnel", Vector2{16, 16}, title);
  TextStyle label;
  label.pixelSize = 20;
  label.color = Color{0.1f, 0.1f, 0.1f, 1};
  label.align = TextAlign::Center;
  label.verticalAlign = TextVerticalAlign::Middle;
  renderer.fonts().Get().Draw(fb, u"Score 1234 \u2014 中文", Rect{16, 120, 288, 64}, label);
}

// The scene's coordinates assume 320 by 200, and a wrong size stops the test before the pictures
// are compared.
TEST(GoldenSceneTest, SceneMatchesTheCheckedInPicture) {
  Renderer renderer(320, 200);
  DrawScene(renderer);
  const Texture2D picture = CaptureFramebuffer(renderer.framebuffer());
  ASSERT_EQ(picture.width(), 320);
  ASSERT_EQ(picture.height(), 200);
  test::ExpectMatchesGolden(picture, "render_scene.png");
}

}  // namespace
}  // namespace tarnel
