// A canvas laid out right to left: rectangles sit at the mirror image of their authored place,
// on a 720 x 1280 screen (canvas scale 1), while what they draw keeps its orientation.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/UiService.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct RightToLeft : test::UiScene {
  UiService& ui = engine.Service<UiService>();

  // The canvas corners' x span [left, right] of `rt`.
  static std::pair<float, float> Span(const RectTransform& rt) {
    const Rect r = RectTransform::BoundsOf(rt.GetCanvasCorners());
    return {r.x, r.x + r.width};
  }
};

TEST_F(RightToLeft, RectanglesSitAtTheMirrorImageOfTheirPlace) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, size, anchored;
    float left, right;  // the authored span on the 720-unit canvas
  } cases[] = {
      {"centred, moved right",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {200, 0},
       510,
       610},
      {"left edge, pivot at its left",
       {0, 0.5f},
       {0, 0.5f},
       {0, 0.5f},
       {100, 50},
       {20, 0},
       20,
       120},
      {"stretched with a wider right margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-60, 0},
       {-20, 0},
       10,
       670},
      {"right third", {0.667f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}, 480.24f, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = AddRect(canvasObject, c.name, {0, 0}, c.size);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchored);
    canvas->rightToLeft = false;
    EXPECT_NEAR(Span(*rt).first, c.left, 0.01f);
    EXPECT_NEAR(Span(*rt).second, c.right, 0.01f);
    canvas->rightToLeft = true;
    EXPECT_NEAR(Span(*rt).first, 720 - c.right, 0.01f);
    EXPECT_NEAR(Span(*rt).second, 720 - c.left, 0.01f);
    // The authored values stay what they were.
    EXPECT_EQ(rt->anchoredPosition(), c.anchored);
    EXPECT_EQ(rt->pivot(), c.pivot);
    rt->sceneObject()->SetActive(false);
  }
}

TEST_F(RightToLeft, NestedRectanglesMirrorAsOneAndKeepLeftToRightKeepsASubtree) {
  canvas->rightToLeft = true;
  RectTransform* panel = AddRect(canvasObject, "panel", {-160, 0}, {400, 400});  // 0..400
  RectTransform* inner = AddRect(panel->sceneObject(), "inner", {-150, 0}, {100, 100});
  EXPECT_NEAR(Span(*panel).first, 320, 0.01f);
  EXPECT_NEAR(Span(*inner).first, 720 - 100, 0.01f);  // authored 0..100 on the canvas
  EXPECT_TRUE(inner->mirroredInParent());

  // A kept subtree sits as authored, under a mirrored parent too.
  inner->keepLeftToRight = true;
  RectTransform* below = AddRect(inner->sceneObject(), "below", {-25, 0}, {50, 50});
  EXPECT_FALSE(inner->laysOutRightToLeft());
  EXPECT_FALSE(below->mirroredInParent());
  EXPECT_NEAR(Span(*inner).first, 320, 0.01f);
  EXPECT_NEAR(Span(*below).first, 320, 0.01f);
}

TEST_F(RightToLeft, MovingAMirroredRectangleInWorldSpaceLandsWhereAsked) {
  canvas->rightToLeft = true;
  RectTransform* rt = AddRect(canvasObject, "r", {0, 0}, {100, 50});
  rt->SetPivot({0, 0.5f});
  rt->SetAnchoredPosition({40, 10});
  rt->SetPosition({500, 700, 0});
  EXPECT_NEAR(rt->position().x, 500, 0.01f);
  EXPECT_NEAR(rt->position().y, 700, 0.01f);
  const Vector3 back = rt->InverseTransformPoint(rt->TransformPoint({30, 5, 0}));
  EXPECT_NEAR(back.x, 30, 0.01f);
  EXPECT_NEAR(back.y, 5, 0.01f);
}

TEST_F(RightToLeft, PressesReachTheMirroredButton) {
  RectTransform* rt = AddRect(canvasObject, "left", {0, 0}, {100, 100});
  rt->SetAnchors({0, 0.5f}, {0, 0.5f});
  rt->SetAnchoredPosition({60, 0});  // 10..110 from the left
  rt->sceneObject()->AddComponent<Image>();
  int clicks = 0;
  rt->sceneObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  canvas->rightToLeft = true;
  EXPECT_FALSE(ui.PointerClick(60, 640));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(ui.PointerClick(720 - 60, 640));
  EXPECT_EQ(clicks, 1);
}

// Text aligned left draws at the right of its box and the other way round; glyphs are not
// flipped, so the mirrored label is the unmirrored one moved.
TEST_F(RightToLeft, TextAlignmentSwapsSides) {
  RectTransform* rt = AddRect(canvasObject, "label", {0, 0}, {600, 100});
  auto* text = rt->sceneObject()->AddComponent<Text>();
  text->text = u"Il";
  text->fontSize = 40;
  text->color = {1, 1, 1, 1};
  auto inkSpan = [&] {
    host.Step();
    const Framebuffer& target = engine.Service<RenderService>().framebuffer();
    int left = 720, right = -1;
    for (int y = 590; y < 690; ++y)
      for (int x = 0; x < 720; ++x)
        if (target.GetPixel(x, y).r > 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::pair{left, right};
  };
  for (TextAnchor anchor : {TextAnchor::MiddleLeft, TextAnchor::MiddleRight}) {
    text->alignment = anchor;
    canvas->rightToLeft = false;
    const auto [left, right] = inkSpan();
    canvas->rightToLeft = true;
    const auto [mirroredLeft, mirroredRight] = inkSpan();
    ASSERT_LE(left, right);
    // The ink keeps its width and lands at the mirror image of its place.
    EXPECT_EQ(mirroredRight - mirroredLeft, right - left);
    EXPECT_NEAR(mirroredLeft, 719 - right, 1);
  }
  text->alignment = TextAnchor::MiddleCenter;
  EXPECT_EQ(Mirrored(TextAnchor::UpperLeft), TextAnchor::UpperRight);
  EXPECT_EQ(Mirrored(TextAnchor::LowerRight), TextAnchor::LowerLeft);
  EXPECT_EQ(Mirrored(TextAnchor::MiddleCenter), TextAnchor::MiddleCenter);
}

}  // namespace
}  // namespace tarnel
