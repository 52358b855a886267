/*
 * Checks that a Button2DVector draws a line to its parent while debug drawing is on, by reading
 * one pixel in the middle of that line.
 */
#include <tarnel/game/Common/Button2DVector.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/ui/DebugDraw.h>
#include <tarnel/engine/ui/RenderService.h>
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

struct Button2DVectorTest : WidgetScene {
  // The marker's position is relative to its parent, so 200 to the right of (100, 100) puts it at
  // (300, 100).
  Button2DVectorTest() {
    tarnel::SceneObject* parent = engine.CreateSceneObject("button");
    parent->transform()->localPosition = {100, 100, 0};
    tarnel::SceneObject* marker = parent->CreateChild("marker");
    marker->transform()->localPosition = {200, 0, 0};
    marker->AddComponent<Button2DVector>();
  }
  // The middle of the line from the marker (300, 100) to its parent (100, 100), y up.
  tarnel::Color32 Middle() {
    const auto& fb = engine.Service<tarnel::RenderService>().framebuffer();
    // Pixel rows count from the top, so a height of 100 above the bottom is row height - 100.
    return fb.GetPixel(200, fb.height() - 100);
  }
};

TEST_F(Button2DVectorTest, DrawsAGreenLineToItsParentOnlyWhileDebugDrawingIsOn) {
  engine.Service<tarnel::DebugDraw>().SetEnabled(false);
  host.StepFrames(2);
  EXPECT_EQ(Middle(), (tarnel::Color32{0, 0, 0, 255}));

  engine.Service<tarnel::DebugDraw>().SetEnabled(true);
  host.StepFrames(2);
  EXPECT_EQ(Middle(), (tarnel::Color32{0, 255, 0, 255}));
  // Lines left in the queue would pile up with every frame.
  EXPECT_EQ(engine.Service<tarnel::DebugDraw>().pendingLines(), 0u) << "one frame only";
}

}  // namespace
}  // namespace widgets_test
