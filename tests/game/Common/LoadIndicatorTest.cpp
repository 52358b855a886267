/*
 * Checks that LoadIndicator derives its angle from game time, by running frames of a chosen length
 * and reading the rotation.
 */
#include <tarnel/game/Common/LoadIndicator.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/core/Transform.h>
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

struct SpinCase {
  double gameTime;
  float z;
};

struct LoadIndicatorAngle : ::testing::TestWithParam<SpinCase> {};

// One frame of exactly the game time asked for: Start and the first OnFrame run in it.
TEST_P(LoadIndicatorAngle, TurnsClockwiseInTenFortyFiveDegreeStepsPerSecondOfGameTime) {
  const SpinCase& c = GetParam();
  const tarnel::test::TempDir temp("tarnel-spin");
  tarnel::HeadlessHost host(tarnel::EngineOptions{.dataFolder = temp.Path()}, c.gameTime);
  tarnel::SceneObject* spinner = host.engine().CreateSceneObject("spinner");
  spinner->AddComponent<LoadIndicator>();
  host.Step();
  // Adding 0.0f turns a negative zero into a plain one.
  EXPECT_FLOAT_EQ(spinner->transform()->localRotation + 0.0f, c.z);
}

// Tenths of a second are rounded to whole steps, a half going to the even one: 0.05 s is 0.5 and
// gives 0, 0.15 s is 1.5 and gives 2, so -90. A full turn is taken off: 1.33 s is 13 steps or 585
// degrees, which leaves 225.
INSTANTIATE_TEST_SUITE_P(
    Times, LoadIndicatorAngle,
    ::testing::Values(SpinCase{0.74, -315}, SpinCase{0.8, 0}, SpinCase{0.05, 0},
                      SpinCase{0.15, -90}, SpinCase{0.1, -45}, SpinCase{1.33, -225}),
    [](const ::testing::TestParamInfo<SpinCase>& info) {
      return "At" + tarnel::test::CaseName(::testing::PrintToString(info.param.gameTime)) + "s";
    });

TEST(LoadIndicator, StandsStillWhileTheGameIsPaused) {
  const tarnel::test::TempDir temp("tarnel-spin");
  tarnel::HeadlessHost host(tarnel::EngineOptions{.dataFolder = temp.Path()}, 0.1);
  tarnel::SceneObject* spinner = host.engine().CreateSceneObject("spinner");
  spinner->AddComponent<LoadIndicator>();
  // The first frame runs at normal speed, so there is a turn of -45 to hold.
  host.Step();
  tarnel::Time::SetTimeScale(0);
  host.StepFrames(5);
  EXPECT_FLOAT_EQ(spinner->transform()->localRotation, -45);
}

}  // namespace
}  // namespace widgets_test
