#include <tarnel/engine/ui/RawImage.h>

#include <gtest/gtest.h>

#include <memory>

#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RenderService.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

// A checkerboard of single texels, black and white: any filtering shows as grey.
std::shared_ptr<Texture2D> Checkerboard(int size) {
  auto texture = std::make_shared<Texture2D>(size, size, TextureFormat::RGB24);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      texture->SetPixel32(x, y, (x + y) % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
  return texture;
}

// The pixels of the drawn picture: those that are not the red background.
PixelRect Drawn(const Framebuffer& screen) {
  PixelRect box{screen.width(), screen.height(), 0, 0};
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (const Color32 p = screen.GetPixel(x, y); !(p.r == 255 && p.g == 0 && p.b == 0)) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
  return box;
}

struct RawImageTest : test::UiScene {
  RawImageTest() : UiScene(360, 640) { canvasObject->AddComponent<Image>()->color = {1, 0, 0, 1}; }

  // A 120-unit square showing `texture`, drawn once over red. At 360 pixels wide the canvas
  // scale is 0.5: the square is 60 pixels on screen.
  const Framebuffer& Draw(std::shared_ptr<Texture2D> texture, bool neverEnlarge,
                          Vector2 at = {0, 0}) {
    RectTransform* rt = AddRect(canvasObject, "icon", at, {120, 120});
    auto* image = rt->sceneObject()->AddComponent<RawImage>();
    image->texture = std::move(texture);
    image->neverEnlarge = neverEnlarge;
    RenderService& render = engine.Service<RenderService>();
    host.Step();
    return render.framebuffer();
  }
};

TEST_F(RawImageTest, ASmallPictureThatMayNotBeEnlargedKeepsItsTexelsCentredOnWholePixels) {
  // The offset puts the square's centre off the pixel grid.
  const Framebuffer& screen = Draw(Checkerboard(32), true, {0.3f, 0.7f});
  const PixelRect box = Drawn(screen);
  EXPECT_EQ(box.width(), 32);
  EXPECT_EQ(box.height(), 32);
  EXPECT_NEAR((box.x0 + box.x1) / 2.0, 180, 1);
  EXPECT_NEAR((box.y0 + box.y1) / 2.0, 320, 1);
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const Color32 p = screen.GetPixel(x, y);
      ASSERT_TRUE(p.r == p.g && p.g == p.b && (p.r == 0 || p.r == 255))
          << "a filtered pixel at " << x << "," << y << ": " << int(p.r);
    }
}

TEST_F(RawImageTest, APictureLargerThanItsRectangleFillsItEitherWay) {
  for (bool neverEnlarge : {false, true}) {
    SCOPED_TRACE(neverEnlarge);
    const PixelRect box = Drawn(Draw(Checkerboard(128), neverEnlarge));
    EXPECT_EQ(box.width(), 60);
    EXPECT_EQ(box.height(), 60);
    engine.Destroy(canvasObject->FindChild("icon"));
    host.Step();
  }
}

TEST_F(RawImageTest, WithoutTheLimitASmallPictureIsStretchedOverItsRectangle) {
  EXPECT_EQ(Drawn(Draw(Checkerboard(32), false)).width(), 60);
}

}  // namespace
}  // namespace tarnel
