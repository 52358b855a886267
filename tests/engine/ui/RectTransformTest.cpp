/*
 * Checks how anchors, pivot, size and anchored position turn into a rectangle, and how that result
 * follows later changes. The tests build rectangles under the scene's canvas, call the setters and
 * compare local, canvas and world coordinates. These run with y up, and a canvas of 720 x 1280
 * units has its pivot at the centre, so its corners lie at plus or minus 360 and 640. A
 * rectangle's own coordinates start at its pivot.
 */
#include <tarnel/engine/ui/RectTransform.h>

#include <gtest/gtest.h>

#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

using test::UiScene;

void ExpectRect(Rect actual, Rect expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
  EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
  EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

struct GeometryCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Vector2 localPosition;  // in the 400 x 200 parent, whose pivot is its centre
  Rect rect;
};

class RectGeometry : public UiScene {};

TEST_F(RectGeometry, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
  // The pivot lands on the anchor plus the offset. For the bottom-right corner the anchor is (200,
  // -100) in the parent, and (-5, 5) moves it to (195, -95); with the pivot at the right edge, the
  // 50-wide rectangle starts at x -50. Under stretched anchors the size is added to the parent's:
  // 400 - 20 = 380.
  const GeometryCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {0, 0},
       {0, 0},
       {-50, -25, 100, 50}},
      {"top-left corner",
       {0, 1},
       {0, 1},
       {0, 1},
       {100, 50},
       {10, -20},
       {-190, 80},
       {0, -50, 100, 50}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-20, -10},
       {0, 0},
       {0, 0},
       {-190, -95, 380, 190}},
      {"bottom edge", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 5}, {0, -95}, {-200, 0, 400, 60}},
      {"bottom-right corner",
       {1, 0},
       {1, 0},
       {1, 0},
       {50, 50},
       {-5, 5},
       {195, -95},
       {-50, 0, 50, 50}},
      {"centre anchors, off-centre pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {40, 20},
       {30, 10},
       {30, 10},
       {0, 0, 40, 20}},
  };
  RectTransform* parent = AddRect(canvasObject, "parent", {0, 0}, {400, 200});
  for (const GeometryCase& c : cases) {
    RectTransform* rt = AddRect(parent->sceneObject(), c.name, {0, 0}, {0, 0});
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    EXPECT_FLOAT_EQ(rt->localPosition.x, c.localPosition.x) << c.name;
    EXPECT_FLOAT_EQ(rt->localPosition.y, c.localPosition.y) << c.name;
    EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.name;
    ExpectRect(rt->rect(), c.rect, c.name);
    // The canvas is 720 x 1280 at scale 1: world space is screen pixels, its centre the
    // parent's pivot.
    ExpectRect(rt->worldRect(),
               {360 + c.localPosition.x + c.rect.x, 640 + c.localPosition.y + c.rect.y,
                c.rect.width, c.rect.height},
               c.name);
  }
}

TEST_F(RectGeometry, ResizingAParentKeepsItsChildrenOnTheirAnchors) {
  RectTransform* panel = AddRect(canvasObject, "panel", {0, 0}, {400, 200});
  RectTransform* top = AddRect(panel->sceneObject(), "top", {0, 0}, {50, 20});
  top->SetAnchors({0.5f, 1}, {0.5f, 1});
  top->SetAnchoredPosition({0, -15});
  RectTransform* band = AddRect(panel->sceneObject(), "band", {0, 0}, {0, 40});
  band->SetAnchors({0, 0}, {1, 0});
  RectTransform* inBand = AddRect(band->sceneObject(), "inBand", {0, 0}, {10, 10});
  inBand->SetAnchors({1, 1}, {1, 1});
  inBand->SetAnchoredPosition({-5, -5});

  // The panel grows from 400 x 200 to 600 x 300, so its top edge moves from y 100 to 150 and the
  // band's right edge from 200 to 300. The child of the band shows that the change passes down two
  // levels.
  panel->SetSizeDelta({600, 300});

  EXPECT_EQ(top->anchoredPosition(), (Vector2{0, -15}));
  EXPECT_FLOAT_EQ(top->localPosition.y, 150 - 15);
  EXPECT_FLOAT_EQ(band->rect().width, 600);
  EXPECT_EQ(inBand->anchoredPosition(), (Vector2{-5, -5}));
  EXPECT_FLOAT_EQ(inBand->localPosition.x, 300 - 5);
}

TEST_F(RectGeometry, ChangingThePivotKeepsTheAnchoredPositionAndMovesTheRectangle) {
  RectTransform* rt = AddRect(canvasObject, "r", {20, 30}, {100, 50});
  // The pivot stays at (20, 30) in the canvas and the rectangle shifts around it: its lower-left
  // corner goes from (-30, 5) to (20, 30).
  rt->SetPivot({0, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{20, 30}));
  ExpectRect(rt->rect(), {0, 0, 100, 50}, "pivot at the corner");
}

TEST_F(RectGeometry, AddingARectTransformReplacesThePlainOneAndKeepsItsFields) {
  SceneObject* go = canvasObject->CreateChild("plain");
  go->transform()->localPosition = {5, 6, 0};
  go->transform()->localScale = {2, 2, 1};
  go->transform()->localRotation = 45;
  // The values are set on the plain transform first, so they can be found on the new one only if
  // they were carried over.
  auto* rt = go->AddComponent<RectTransform>();
  EXPECT_EQ(go->transform(), rt);
  EXPECT_EQ(go->GetComponents<Transform>().size(), 1u);
  EXPECT_EQ(rt->localPosition, (Vector3{5, 6, 0}));
  EXPECT_EQ(rt->localScale, (Vector3{2, 2, 1}));
  EXPECT_EQ(rt->localRotation, 45);
}

TEST_F(RectGeometry, DirectWritesToTheLocalPositionShowInTheAnchoredPosition) {
  RectTransform* rt = AddRect(canvasObject, "r", {0, 0}, {10, 10});
  rt->SetAnchors({0, 1}, {0, 1});
  // The canvas's top-left corner is (-360, 640) from its centre, so this point lies 40 to the
  // right of the anchor and 50 below it.
  rt->localPosition = {-360 + 40, 640 - 50, 0};
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{40, -50}));
}

TEST_F(RectGeometry, CanvasCornersStartAtTheCanvasBottomLeftInCanvasUnits) {
  // 1080 pixels over 720 units give a scale of 1.5, which the stepped frame lets the canvas take
  // up. Corner 0 is the lower left and corner 2 the upper right; 310 units from the left become
  // 465 in world space.
  engine.SetScreenSize(1080, 1920);
  host.Step();
  RectTransform* rt = AddRect(canvasObject, "r", {0, 0}, {100, 50});
  const auto corners = rt->GetCanvasCorners();
  EXPECT_FLOAT_EQ(corners[0].x, 360 - 50);
  EXPECT_FLOAT_EQ(corners[0].y, 640 - 25);
  EXPECT_FLOAT_EQ(corners[2].x, 360 + 50);
  EXPECT_FLOAT_EQ(corners[2].y, 640 + 25);
  const auto world = rt->GetWorldCorners();
  EXPECT_FLOAT_EQ(world[0].x, 1.5f * (360 - 50));
}

}  // namespace
}  // namespace tarnel
