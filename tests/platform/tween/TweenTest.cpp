/*
 * Steps a headless engine frame by frame and checks where a tween has brought an object's position
 * or alpha by a given moment. The fixture builds a fresh engine with a parent and a child for each
 * test, and the tests start tweens on that child. Where the exact moment matters, a test notes the
 * clock before it starts the tween and steps to offsets from that reading; elsewhere it just runs
 * for a length of time. The time scale is set by static calls outside the fixture, so a test that
 * pauses the game sets it back to 1 before it ends.
 */
#include <tarnel/platform/tween/Tween.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

// Member order matters here: the host takes its data folder from temp, and the engine, parent and
// go come out of the host in turn. Destruction runs backwards, so the host is gone before its
// folder is.
struct TweenScene : ::testing::Test {
  tarnel::test::TempDir temp{"tarnel-tween"};
  HeadlessHost host{EngineOptions{.dataFolder = temp.Path()}};
  Engine& engine = host.engine();
  SceneObject* parent = engine.CreateSceneObject("parent");
  SceneObject* go = parent->CreateChild("go");

  // The parent sits 100 to the right so that local and world positions differ; a move that mixed
  // them up would miss its target by 100 in x.
  TweenScene() { parent->transform()->localPosition = {100, 0, 0}; }

  // Reads real time, not game time, so it can be compared with tweens that ignore the time scale.
  double Now() const { return engine.time().realTimeSinceStartUp; }
  // Steps until at least `seconds` have passed since `from`.
  void StepUntil(double from, double seconds) {
    while (Now() - from < seconds - 1e-9) host.Step();
  }
};

MoveArgs BubbleMove() {
  return {.position = {0, 80, 0},
          .time = 2,
          .easeType = EaseType::EaseInCubic,
          .loopType = LoopType::None,
          .isLocal = true,
          .ignoreTimeScale = true};
}

TEST_F(TweenScene, MoveToLandsExactlyOnTheTargetWhenItsTimeIsUp) {
  MoveArgs args = BubbleMove();
  args.easeType = EaseType::Linear;
  int completed = 0;
  args.onComplete = [&] { ++completed; };
  const double start = Now();
  ASSERT_NE(Tween::MoveTo(go, args), nullptr);
  // Stops a sixtieth of a second short of the two seconds, so that the single step below is the
  // one that finishes the move.
  StepUntil(start, 2 - 1.0 / 60);
  EXPECT_LT(go->transform()->localPosition.y, 80);
  EXPECT_EQ(completed, 0);
  host.Step();
  // Compared exactly, with no tolerance: the last frame must leave the target itself, not a value
  // eased close to it.
  EXPECT_EQ(go->transform()->localPosition, (Vector3{0, 80, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tween::Count(go), 0);
  EXPECT_EQ(go->GetComponent<Tween>(), nullptr) << "removed at the end of its last frame";
}

// Half of the two seconds gives 0.5, cubed 0.125, and an eighth of the 80 units is 10.
TEST_F(TweenScene, EaseInCubicIsAtOneEighthOfTheWayAtHalfTime) {
  const double start = Now();
  Tween::MoveTo(go, BubbleMove());
  StepUntil(start, 1);
  EXPECT_NEAR(go->transform()->localPosition.y, 10, 1e-3);
  EXPECT_NEAR(Ease(EaseType::EaseInCubic, 0.5f), 0.125f, 1e-7);
}

TEST_F(TweenScene, IgnoringTheTimeScaleMovesWhileTheGameIsPaused) {
  Time::SetTimeScale(0);
  SceneObject* other = parent->CreateChild("other");
  MoveArgs paused = BubbleMove();
  paused.ignoreTimeScale = false;
  Tween::MoveTo(go, BubbleMove());
  Tween::MoveTo(other, paused);
  // Slightly longer than the move's two seconds, so the unpaused tween is over and must stand
  // exactly at 80.
  host.RunFor(2.1);
  EXPECT_EQ(go->transform()->localPosition.y, 80);
  EXPECT_EQ(other->transform()->localPosition.y, 0);
  Time::SetTimeScale(1);
}

TEST_F(TweenScene, WorldMovesTargetTheWorldPosition) {
  // The overload without MoveArgs takes a world position: with the parent at x = 100, world 0 is
  // local -100.
  Tween::MoveTo(go, Vector3{0, 0, 0}, 0.5f);
  host.RunFor(0.6);
  EXPECT_EQ(go->transform()->position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(go->transform()->localPosition, (Vector3{-100, 0, 0}));
}

TEST_F(TweenScene, DeactivatingTheObjectStopsTheTweenForGood) {
  Tween::MoveTo(go, BubbleMove());
  host.RunFor(1);
  const Vector3 at = go->transform()->localPosition;
  go->SetActive(false);
  // The total active time stays at 1.5 of the 2 seconds, so a tween that was merely suspended
  // would visibly move on after reactivation.
  host.RunFor(2);
  go->SetActive(true);
  host.RunFor(0.5);
  EXPECT_EQ(go->transform()->localPosition, at);
  EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenScene, DestroyingTheObjectEndsTheTween) {
  Tween::MoveTo(go, BubbleMove());
  host.RunFor(0.5);
  engine.Destroy(go);
  // The move had 1.5 seconds left, so this runs past the moment it would have ended.
  host.RunFor(2);  // nothing left to move; nothing crashes
  EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(TweenScene, ANewMoveReplacesTheRunningOneAndStartsFromWhereItIs) {
  Tween::MoveTo(go, BubbleMove());
  host.RunFor(1);
  // Putting the object back at the origin shows where the second move takes its start from. From
  // 0, half time gives 10; had it started from the 10 already reached, it would give 10 + 70 / 8 =
  // 18.75.
  go->transform()->localPosition = {};
  const double start = Now();
  Tween::MoveTo(go, BubbleMove());
  EXPECT_EQ(Tween::Count(go), 1);
  StepUntil(start, 1);
  EXPECT_NEAR(go->transform()->localPosition.y, 10, 1e-3);
  StepUntil(start, 2);
  EXPECT_EQ(go->transform()->localPosition.y, 80);
}

TEST_F(TweenScene, TweensOnMissingOrInactiveObjectsAreRefused) {
  LogCapture log;
  EXPECT_EQ(Tween::MoveTo(nullptr, BubbleMove()), nullptr);
  go->SetActive(false);
  EXPECT_EQ(Tween::FadeTo(go, 0, 1), nullptr);
  EXPECT_TRUE(log.Contains("[Tween] FadeTo on the inactive object 'go' is ignored"));
}

TEST_F(TweenScene, DelayAndPingPong) {
  MoveArgs args;
  args.position = {0, 100, 0};
  args.time = 1;
  args.delay = 0.5f;
  args.easeType = EaseType::Linear;
  args.loopType = LoopType::PingPong;
  args.isLocal = true;
  const double start = Now();
  Tween::MoveTo(go, args);
  StepUntil(start, 0.5);
  EXPECT_NEAR(go->transform()->localPosition.y, 0, 1e-3);
  StepUntil(start, 1.5);
  EXPECT_NEAR(go->transform()->localPosition.y, 100, 1e-3);
  StepUntil(start, 2);
  EXPECT_NEAR(go->transform()->localPosition.y, 50, 1e-3);
  EXPECT_EQ(Tween::Count(go), 1);
  Tween::Stop(go);
  EXPECT_EQ(Tween::Count(go), 0);
}

// The fade reaches the object's own text and the image below it, but at a CanvasGroup it changes
// the group's alpha and leaves the drawables beneath alone. Colour channels other than alpha keep
// their values.
TEST_F(TweenScene, FadeSetsTheAlphaOfDrawablesAndGroupsInTheSubtree) {
  go->AddComponent<RectTransform>();
  Text* text = go->AddComponent<Text>();
  text->color = {0.2f, 0.4f, 0.6f, 1};
  Image* image = go->CreateChild("image")->AddComponent<Image>();
  SceneObject* icon = go->CreateChild("icon");
  auto* group = icon->AddComponent<CanvasGroup>();
  Text* iconText = icon->CreateChild("amount")->AddComponent<Text>();

  Tween::FadeTo(go, 0, 2);
  host.RunFor(0.5);
  EXPECT_GT(text->color.a, 0);
  EXPECT_LT(text->color.a, 1);
  host.RunFor(1.6);
  EXPECT_EQ(text->color.a, 0);
  EXPECT_EQ(image->color.a, 0);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(iconText->color.a, 1) << "the group fades for everything below it";
  EXPECT_FLOAT_EQ(text->color.r, 0.2f);
  EXPECT_FLOAT_EQ(text->color.b, 0.6f);
}

TEST_F(TweenScene, TheDefaultFadeRunsOnGameTime) {
  Text* text = go->AddComponent<Text>();
  Time::SetTimeScale(0);
  Tween::FadeTo(go, 0, 1);
  // Twice the length of the fade passes in real time, yet alpha must not move while the scale is
  // 0.
  host.RunFor(2);
  EXPECT_EQ(text->color.a, 1);
  Time::SetTimeScale(1);
  host.RunFor(1.1);
  EXPECT_EQ(text->color.a, 0);
}

}  // namespace
}  // namespace tarnel
