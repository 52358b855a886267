/*
 * Checks when debug lines reach the frame and when they leave it, by reading single pixels on and
 * off the time a line should last.
 */
#include <tarnel/engine/ui/DebugDraw.h>

#include <gtest/gtest.h>

#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct Debug : test::UiScene {
  Debug() : UiScene(100, 100) {}
  DebugDraw& debug = engine.Service<DebugDraw>();
  Color32 At(int x, int y) { return engine.Service<RenderService>().framebuffer().GetPixel(x, y); }
};

TEST_F(Debug, LinesShowOnlyWhileDebugDrawingIsOn) {
  debug.SetEnabled(false);
  debug.DrawLine({10, 50, 0}, {90, 50, 0}, {0, 1, 0, 1});
  // A line drawn while the service is off is dropped at the call, not kept for later.
  EXPECT_EQ(debug.pendingLines(), 0u);
  host.Step();
  EXPECT_EQ(At(50, 50).g, 0);
}

TEST_F(Debug, ALineWithoutDurationShowsForOneFrame) {
  debug.SetEnabled(true);
  debug.DrawLine({10, 30, 0}, {90, 30, 0}, {0, 1, 0, 1});  // world y up: row 70 from the top
  host.Step();
  EXPECT_EQ(At(50, 70).g, 255);
  host.Step();
  EXPECT_EQ(At(50, 70).g, 0);
}

TEST_F(Debug, ALineWithADurationStaysThatLong) {
  debug.SetEnabled(true);
  debug.DrawLine({10, 30, 0}, {90, 30, 0}, {1, 0, 0, 1}, 0.5f);
  host.RunFor(0.4);
  EXPECT_EQ(At(50, 70).r, 255);
  // 0.4 + 0.2 seconds is past the line's 0.5, so it must be gone.
  host.RunFor(0.2);
  EXPECT_EQ(At(50, 70).r, 0);
}

}  // namespace
}  // namespace tarnel
