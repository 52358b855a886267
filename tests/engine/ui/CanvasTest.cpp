/*
 * Checks how a canvas fits itself to the screen and in what order the UI service lists the root
 * canvases. The scale is the screen width over a reference width, 720 for the portrait cases and
 * 1280 for the landscape ones, and the canvas's own size is the screen divided by that scale. A
 * new screen size reaches the canvas in a step, so each test sets it, steps, and only then reads.
 */
#include <tarnel/engine/ui/Canvas.h>

#include <gtest/gtest.h>

#include <tarnel/engine/ui/UiService.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

using test::UiScene;

class CanvasScaling : public UiScene {};

TEST_F(CanvasScaling, TheScreenWidthOverTheReferenceWidthScalesTheCanvas) {
  struct Case {
    int width, height;
    float scale;
    Vector2 size;  // canvas units
  } cases[] = {
      {720, 1280, 1, {720, 1280}},     {1080, 1920, 1.5f, {720, 1280}},
      {1440, 2560, 2, {720, 1280}},    {1080, 2400, 1.5f, {720, 1600}},
      {1920, 1080, 1.5f, {1280, 720}}, {1280, 720, 1, {1280, 720}},
      {540, 960, 0.75f, {720, 1280}},
  };
  // For 1080 × 2400 the scale is 1080 / 720 = 1.5 and the height 2400 / 1.5 = 1600 units; 1920 ×
  // 1080 uses 1920 / 1280 = 1.5.
  for (const Case& c : cases) {
    engine.SetScreenSize(c.width, c.height);
    host.Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.width << "x" << c.height;
    const Rect r = canvas->rectTransform()->rect();
    EXPECT_FLOAT_EQ(r.width, c.size.x) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(r.height, c.size.y) << c.width << "x" << c.height;
    // The world rectangle is in screen pixels, so it spans the screen whatever the scale.
    const Rect world = canvas->rectTransform()->worldRect();
    EXPECT_NEAR(world.x, 0, 1e-3);
    EXPECT_NEAR(world.y, 0, 1e-3);
    EXPECT_NEAR(world.width, c.width, 1e-2);
    EXPECT_NEAR(world.height, c.height, 1e-2);
  }
}

TEST_F(CanvasScaling, AChildAnchoredTopLeftLandsOnTheScaledScreenPixels) {
  // The rectangle's anchored position is its centre, measured from the top-left corner.
  RectTransform* button = AddRect(canvasObject, "button", {0, 0}, {100, 50});
  button->SetAnchors({0, 1}, {0, 1});
  button->SetAnchoredPosition({60, -40});
  engine.SetScreenSize(1080, 1920);
  host.Step();
  const Rect r = button->worldRect();
  // At scale 1.5 the centre is at (90, 1920 - 60) = (90, 1860) and the size is 150 × 75, so the
  // left edge is 90 - 75 and the lower edge 1860 - 37.5.
  EXPECT_FLOAT_EQ(r.x, 15);
  EXPECT_FLOAT_EQ(r.y, 1822.5f);
  EXPECT_FLOAT_EQ(r.width, 150);
  EXPECT_FLOAT_EQ(r.height, 75);
  EXPECT_EQ(button->anchoredPosition(), (Vector2{60, -40}));
}

TEST_F(CanvasScaling, CustomReferenceWidthsAreHonoured) {
  canvas->referenceWidthPortrait = 360;
  engine.SetScreenSize(1080, 1920);
  host.Step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3);
}

TEST_F(CanvasScaling, RootCanvasesAreOrderedBySortingOrderThenEnableOrder) {
  SceneObject* second = engine.CreateSceneObject("second");
  second->AddComponent<RectTransform>();
  Canvas* top = second->AddComponent<Canvas>();
  // This canvas is enabled before the third one, so only its sorting order can put it last.
  top->sortingOrder = 5;
  SceneObject* third = engine.CreateSceneObject("third");
  Canvas* middle = third->AddComponent<Canvas>();
  SceneObject* nested = canvasObject->CreateChild("nested");
  nested->AddComponent<Canvas>();
  const auto order = engine.Service<UiService>().canvases();
  // The nested canvas is not a root, so it is not listed.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], canvas);
  EXPECT_EQ(order[1], middle);
  EXPECT_EQ(order[2], top);
  // The third object was given no RectTransform; adding the Canvas brought one.
  EXPECT_NE(third->GetComponent<RectTransform>(), nullptr);
}

}  // namespace
}  // namespace tarnel
