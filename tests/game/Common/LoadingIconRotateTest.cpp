#include <tarnel/game/Common/LoadingIconRotate.h>

#include <gtest/gtest.h>

#include <tarnel/engine/ui/Image.h>
#include <tarnel/game/Common/TopScore.h>
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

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

// Only the image of its own object: a sibling's image is left as it is, and nothing fails.
TEST_F(LoadingIconRotateTest, WithoutAnImageOfItsOwnItTouchesNoOtherImage) {
  tarnel::SceneObject* parent = engine.CreateSceneObject("parent");
  auto* parentImage = parent->AddComponent<tarnel::Image>();
  parentImage->SetEnabled(false);
  parent->CreateChild("icon")->AddComponent<LoadingIconRotate>();
  host.StepFrames(2);  // the scores are not loaded: an image of its own would be shown
  EXPECT_FALSE(parentImage->enabled());
}

}  // namespace
}  // namespace widgets_test
