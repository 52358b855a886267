/*
 * Checks how a UiElement slides its RectTransform in and out, fades a CanvasGroup and switches a
 * scene object off after a delay. The fixture builds a panel and a marker and steps the host once,
 * so a test begins with the rest position already taken at (10, -40). A test then starts a slide
 * or a routine, advances whole frames and reads back the position, alpha or active state. With the
 * default step, frame 16 falls exactly on 0.25 s and frame 17 is the first one past it, which is
 * why counts of 16 and 17 recur.
 */
#include <tarnel/game/Common/UiElement.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <tarnel/engine/ui/CanvasGroup.h>
#include "tests/game/Common/WidgetScene.h"
#include "tests/support/CaseName.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

using tarnel::Vector2;

// With the panel at rest at (10, -40) and the marker straight above the origin, the tests expect
// the outer end of the slide at (10, 160). That is 200 units from rest, not the marker's own 120.
struct UiElementTest : WidgetScene {
  explicit UiElementTest(double step = kStep) : WidgetScene(step) {
    rect = Rect("panel", {10, -40});
    marker = Rect("marker", {0, 120});
    element = rect->sceneObject()->AddComponent<UiElement>();
    element->vector = marker;
    host.Step();  // Start: the rest position is taken
  }
  Vector2 At() const { return rect->anchoredPosition(); }

  tarnel::RectTransform* rect = nullptr;
  tarnel::RectTransform* marker = nullptr;
  UiElement* element = nullptr;
};

// The slide must land exactly on its target in the first frame past 0.25 s, whatever the
// frame length, and move linearly before that.
struct SlideTiming : ::testing::WithParamInterface<double>, UiElementTest {
  // The parameter becomes the frame length, so the test has to measure time with Now() instead of
  // counting frames.
  SlideTiming() : UiElementTest(GetParam()) {}
};

TEST_P(SlideTiming, ShowGlidesLinearlyAndEndsExactlyOnRestInTheFirstFramePastAQuarterSecond) {
  element->Show();
  const float shownAt = Now();
  EXPECT_EQ(At(), (Vector2{10, -40})) << "Show itself does not move the element";
  for (int frame = 1; frame < 1000; ++frame) {
    host.Step();
    const float elapsed = Now() - shownAt;
    // At 1/64 s a frame, frame 16 gives exactly 0.25 and still counts as sliding; frame 17 enters
    // this branch. At 0.3 s the very first frame does.
    if (elapsed > 0.25f) {
      EXPECT_EQ(At(), (Vector2{10, -40}));
      EXPECT_FALSE(element->sliding());
      return;
    }
    ASSERT_TRUE(element->sliding()) << "frame " << frame;
    EXPECT_FLOAT_EQ(At().x, 10);
    // For example, 4 frames of 1/64 s are 0.0625 s, a quarter of the way: 160 - 200 * 0.25 = 110.
    EXPECT_NEAR(At().y, 160 - 200 * std::min(1.0f, elapsed * 4), 1e-3) << "frame " << frame;
  }
  FAIL() << "the slide never ended";
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, SlideTiming,
                         ::testing::Values(1.0 / 64.0, 1.0 / 60.0, 0.02, 0.1, 0.3),
                         [](const ::testing::TestParamInfo<double>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and a printed double contains a point, so the number goes
                           // through CaseName.
                           return "Every" +
                                  tarnel::test::CaseName(::testing::PrintToString(info.param)) +
                                  "s";
                         });

TEST_F(UiElementTest, AtExactlyAQuarterSecondTheElementIsOnTargetButTheSlideRunsOneMoreFrame) {
  element->Show();
  host.StepFrames(16);  // exactly 0.25 s: t = 1 is not past the end
  EXPECT_EQ(At(), (Vector2{10, -40}));
  EXPECT_TRUE(element->sliding());
  host.Step();
  EXPECT_FALSE(element->sliding());
}

TEST_F(UiElementTest, HideSlidesOutAlongTheMarkerAndShowDuringItRestartsFromTheEntryPoint) {
  element->Hide();
  host.StepFrames(6);  // about 0.1 s out
  // 6 of 16 frames cover 75 of the 200 units, so y is 35 here.
  EXPECT_NEAR(At().y, -40 + 200 * 6 / 16.0f, 1e-3);
  element->Show();
  host.Step();
  // One frame in from the entry point is 147.5. A slide that continued from the current place
  // would still be near 35.
  EXPECT_NEAR(At().y, 160 - 200 / 16.0f, 1e-3) << "jumped back out to (10, 160) and slides in";
  host.StepFrames(16);
  EXPECT_EQ(At(), (Vector2{10, -40}));
}

TEST_F(UiElementTest, HideWithoutMarkerGlidesBackToTheRestPosition) {
  element->vector = nullptr;
  rect->SetAnchoredPosition({300, 500});  // dragged elsewhere
  element->Hide();
  host.StepFrames(8);
  // Halfway from x = 300 to x = 10 is 155: the glide starts where the element was dragged to, not
  // at an entry point.
  EXPECT_NEAR(At().x, 155, 1e-3);
  host.StepFrames(9);
  EXPECT_EQ(At(), (Vector2{10, -40}));
  EXPECT_FALSE(element->sliding());
}

TEST_F(UiElementTest, MarkerAtTheOriginGivesNoDisplacementButTheSlideStillTakesItsTime) {
  marker->SetAnchoredPosition({0, 0});
  element->Show();
  host.Step();
  EXPECT_EQ(At(), (Vector2{10, -40}));
  EXPECT_TRUE(element->sliding());
  host.StepFrames(16);
  EXPECT_FALSE(element->sliding());
}

TEST_F(UiElementTest, RestPositionIsTakenOnceAndNotMovedByLaterPlacement) {
  // The fixture's first step has already recorded (10, -40), so this move changes only the current
  // position and the slide still ends on the old rest.
  rect->SetAnchoredPosition({-500, -500});
  element->Show();
  host.StepFrames(17);
  EXPECT_EQ(At(), (Vector2{10, -40}));
}

TEST_F(UiElementTest, SlidesAndFadesRunOnRealTimeWhileTheGameIsPaused) {
  auto* group = rect->sceneObject()->AddComponent<tarnel::CanvasGroup>();
  tarnel::Time::SetTimeScale(0);
  element->Show();
  element->StartRoutine(element->CanvasGroupAlpha(1, 0.25f));
  host.StepFrames(17);
  EXPECT_EQ(At(), (Vector2{10, -40}));
  EXPECT_EQ(group->alpha, 1);
}

TEST_F(UiElementTest, FadeStartsFromTheFullOppositeValueAndEndsOnTheRequestedAlpha) {
  auto* group = rect->sceneObject()->AddComponent<tarnel::CanvasGroup>();
  group->alpha = 0.5f;
  element->StartRoutine(element->CanvasGroupAlpha(1, 0.25f));
  EXPECT_EQ(group->alpha, 0) << "the first step runs when the routine starts";
  host.StepFrames(4);
  // 4 of 16 frames give 0.25. A fade starting from the earlier alpha of 0.5 would be higher.
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  host.StepFrames(12);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(engine.routines().CountOwnedBy(element), 1u) << "ends the step after finishing";
  host.Step();
  EXPECT_EQ(engine.routines().CountOwnedBy(element), 0u);

  element->StartRoutine(element->CanvasGroupAlpha(0.3f, 0.25f));
  EXPECT_EQ(group->alpha, 1) << "below 0.5 the fade runs from 1 to 0";
  host.StepFrames(8);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  host.StepFrames(8);
  // The ramp towards 0 would reach 0 in this frame, but the final write sets the requested 0.3.
  EXPECT_FLOAT_EQ(group->alpha, 0.3f);
}

TEST_F(UiElementTest, FadeWithoutCanvasGroupOrWithoutDelayEndsAtOnce) {
  element->StartRoutine(element->CanvasGroupAlpha(1, 0.25f));
  // No routine is left after the start, so the missing group ends the fade without waiting for a
  // frame.
  EXPECT_EQ(engine.routines().CountOwnedBy(element), 0u);

  auto* group = rect->sceneObject()->AddComponent<tarnel::CanvasGroup>();
  element->StartRoutine(element->CanvasGroupAlpha(0.2f, 0));
  EXPECT_FLOAT_EQ(group->alpha, 0.2f);
}

TEST_F(UiElementTest, DisableDelayDeactivatesOneFrameAfterTheDeadlinePassed) {
  element->StartRoutine(element->DisableDelay(0.25f));
  const float start = Now();
  // The loop takes 17 steps and checks after each one, including the one that crosses the
  // deadline. Deactivation needs the extra step below.
  while (Now() - start <= 0.25f) {
    host.Step();
    ASSERT_TRUE(rect->sceneObject()->ownActive());
  }
  // This was the first frame past the deadline: still active at its end.
  host.Step();
  EXPECT_FALSE(rect->sceneObject()->ownActive());
}

TEST_F(UiElementTest, FreezeInputActivatesAnOverlayAndSwitchesItOffAfterTheDelay) {
  tarnel::SceneObject* overlay = rect->sceneObject();
  overlay->SetActive(false);
  // The overlay starts inactive, so a UiElement on another, active object runs the routine, while
  // `element` decides which object is switched.
  auto* runner = engine.CreateSceneObject("runner")->AddComponent<UiElement>();
  runner->StartRoutine(element->FreezeInput(0.5f));
  EXPECT_TRUE(overlay->ownActive());
  host.StepFrames(33);  // 0.515 s: the deadline passed in this frame
  EXPECT_TRUE(overlay->ownActive());
  host.Step();
  EXPECT_FALSE(overlay->ownActive());
}

}  // namespace
}  // namespace widgets_test
