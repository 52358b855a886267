/*
 * Sets a velocity on a scroll view with 2000 units of content in a 400-unit window, steps frames
 * and reads where the content went. The glide has to slow down by itself, end at once when
 * stopped, and halt at the end of the content.
 */
#include <tarnel/engine/ui/ScrollRect.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Time.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct ScrollScene : test::UiScene {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;

  ScrollScene() {
    RectTransform* view = AddRect(canvasObject, "view", {0, 0}, {400, 400});
    scroll = view->sceneObject()->AddComponent<ScrollRect>();
    content = AddRect(view->sceneObject(), "content", {0, 0}, {0, 2000});
    // The content hangs from the view's top edge, so its anchored y starts at 0 and grows as the
    // view scrolls down.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
  }
};

TEST_F(ScrollScene, TheGlideDecaysAndStopMovementEndsIt) {
  scroll->SetVelocity({0, 600});
  host.StepFrames(10);
  const float moved = content->anchoredPosition().y;
  EXPECT_GT(moved, 50);
  EXPECT_LT(scroll->velocity().y, 600);
  EXPECT_GT(scroll->velocity().y, 0);
  scroll->StopMovement();
  EXPECT_EQ(scroll->velocity(), (Vector2{}));
  host.StepFrames(10);
  EXPECT_EQ(content->anchoredPosition().y, moved);
}

TEST_F(ScrollScene, TheGlideRunsOnRealTimeAndStopsAtTheEnd) {
  Time::SetTimeScale(0);
  // The content can travel 2000 - 400 = 1600 units, far less than this speed covers, so the limit
  // has to end the glide.
  scroll->SetVelocity({0, 50000});
  host.StepFrames(30);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1600);  // the bottom reached the view's bottom
  EXPECT_EQ(scroll->velocity().y, 0);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace tarnel
