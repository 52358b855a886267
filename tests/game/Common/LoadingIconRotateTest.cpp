#include "game/Common/LoadingIconRotate.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/Common/TopScore.h"
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

struct LoadingIconRotateTest : WidgetScene {
  ~LoadingIconRotateTest() override { TopScore::ScoresLoaded = false; }
};

TEST_F(LoadingIconRotateTest, ShowsItsImageExactlyWhileTheScoresAreNotLoaded) {
  tarnel::SceneObject* icon = engine.CreateSceneObject("icon");
  auto* image = icon->AddComponent<tarnel::Image>();
  icon->AddComponent<LoadingIconRotate>();
  image->SetEnabled(false);
  host.Step();
  EXPECT_TRUE(image->enabled());
  TopScore::ScoresLoaded = true;
  host.Step();
  EXPECT_FALSE(image->enabled());
  TopScore::ScoresLoaded = false;
  host.Step();
  EXPECT_TRUE(image->enabled());
}

TEST_F(LoadingIconRotateTest, WithoutAnImageItDoesNothing) {
  engine.CreateSceneObject("icon")->AddComponent<LoadingIconRotate>();
  host.StepFrames(2);
  SUCCEED();
}

}  // namespace
}  // namespace widgets_test
