/*
 * Runs a Button2D in a headless scene, one frame at a time, and checks its pressed look, its drift
 * and its slides. The fixture wires the button's fields and steps once so that Start sees them;
 * each test then calls a method and steps the host. Sprite, alpha and glow change inside the call,
 * while scale and position change only in frames, so movement is read from the label after
 * stepping. The static playLocked is shared by all buttons and is cleared around each test.
 */
#include <tarnel/game/Common/Button2D.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/Outline.h>
#include <tarnel/engine/ui/Sprite.h>
#include <tarnel/engine/ui/Text.h>
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

using tarnel::Vector2;
using tarnel::Vector3;

// A button with an image on its own object and a label with a glow below it; the label rests
// at (0, 0), the marker at (-50, 0), both inside the button.
struct Button2DTest : WidgetScene {
  // uiRect is left unset here; the first test checks that it ends up as the label's rect.
  Button2DTest() {
    tarnel::RectTransform* root = Rect("button", {0, 0});
    image = root->sceneObject()->AddComponent<tarnel::Image>();
    label = Rect("label", {0, 0}, root->sceneObject());
    text = label->sceneObject()->AddComponent<tarnel::Text>();
    glow = label->sceneObject()->AddComponent<tarnel::Outline>();
    glow->SetEnabled(false);
    marker = Rect("marker", {-50, 0}, root->sceneObject());

    button = root->sceneObject()->AddComponent<Button2D>();
    // The tests only compare which of these two sprites the image holds.
    button->normalSpr = tarnel::Sprite::Create(nullptr, {}, "normal");
    button->pressedSpr = tarnel::Sprite::Create(nullptr, {}, "pressed");
    button->uiImage = image;
    button->uiText = text;
    button->uiTextGlow = glow;
    button->vector = marker;
    Button2D::playLocked = false;
    host.Step();  // Start
  }
  // Without this a test that ends with the lock on would change how the next one moves.
  ~Button2DTest() override { Button2D::playLocked = false; }

  Vector2 At() const { return label->anchoredPosition(); }

  tarnel::Image* image = nullptr;
  tarnel::RectTransform* label = nullptr;
  tarnel::Text* text = nullptr;
  tarnel::Outline* glow = nullptr;
  tarnel::RectTransform* marker = nullptr;
  Button2D* button = nullptr;
};

TEST_F(Button2DTest, TheLabelIsTheRectThatMovesWhenThereIsAText) {
  EXPECT_EQ(button->uiRect.get(), label);
  EXPECT_FLOAT_EQ(button->normalAlpha, 0.6f);
  EXPECT_FLOAT_EQ(button->pressedAlpha, 1.0f);
  EXPECT_FLOAT_EQ(button->scaleFactor, 1.2f);
}

// The rest scale is 1 and the pressed one 1.2. The first frame adds 0.2 * 0.2 and gives 1.04, the
// second adds 0.2 * 0.16 and gives 1.072.
TEST_F(Button2DTest, PressedLookNeedsTheLockAndScalesUpByAFifthOfTheRestEachFrame) {
  button->SetState(true);
  EXPECT_EQ(image->sprite, nullptr) << "unlocked: nothing changes";
  EXPECT_FALSE(glow->enabled());

  button->Locked(true);
  EXPECT_EQ(image->sprite, button->pressedSpr);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  EXPECT_TRUE(glow->enabled());
  host.Step();
  EXPECT_FLOAT_EQ(label->localScale.x, 1.04f);
  EXPECT_FLOAT_EQ(label->localScale.y, 1.04f);
  EXPECT_EQ(label->localScale.z, 1);
  host.Step();
  EXPECT_FLOAT_EQ(label->localScale.x, 1.04f + 0.16f * 0.2f);

  button->Locked(false);
  EXPECT_EQ(image->sprite, button->normalSpr);
  EXPECT_FLOAT_EQ(image->color.a, 0.6f);
  EXPECT_FLOAT_EQ(text->color.a, 0.6f);
  EXPECT_FALSE(glow->enabled());
  // Each frame leaves four fifths of the gap, so after 60 frames the 0.072 is far below the
  // tolerance.
  host.StepFrames(60);
  EXPECT_NEAR(label->localScale.x, 1.0f, 1e-4);
}

TEST_F(Button2DTest, AlphaChangesKeepTheColour) {
  image->color = {0.2f, 0.4f, 0.6f, 1};
  // Unlike the pressed state, the normal one is applied without the lock.
  button->SetState(false);
  EXPECT_EQ(image->color, (tarnel::Color{0.2f, 0.4f, 0.6f, 0.6f}));
}

// The target is x = -100. The first frame covers 10 of the 100 units, the next 9 of the remaining
// 90, which gives -19.
TEST_F(Button2DTest, PushOnlyRecordsUntilPlayLockedThenDriftsATenthOfTheWayPerFrame) {
  button->Push(true);
  host.StepFrames(5);
  EXPECT_EQ(At(), (Vector2{0, 0}));

  button->PlayLocked(true);
  button->Push(true);
  host.Step();
  EXPECT_FLOAT_EQ(At().x, -10);
  host.Step();
  EXPECT_FLOAT_EQ(At().x, -19);
  host.StepFrames(120);
  EXPECT_NEAR(At().x, -100, 1e-3);

  button->Push(false);
  host.Step();
  EXPECT_NEAR(At().x, -90, 1e-3);
}

TEST_F(Button2DTest, PushNowIgnoresPlayLocked) {
  button->PushNow(true);
  host.Step();
  EXPECT_FLOAT_EQ(At().x, -10);
}

// The slide is over after 17 frames. The ten further frames would show a drift towards -100 if the
// push had been kept as a target.
TEST_F(Button2DTest, PushesDuringASlideDoNotMoveTheLabel) {
  button->Show();
  button->PlayLocked(true);
  button->Push(true);
  host.StepFrames(17);
  EXPECT_EQ(At(), (Vector2{0, 0}));
  host.StepFrames(10);
  EXPECT_EQ(At(), (Vector2{0, 0})) << "the drift keeps the slide's target";
}

TEST_F(Button2DTest, ShowSlidesInFrom200UnitsAlongTheMarkerInAQuarterSecond) {
  button->Show();
  host.StepFrames(8);
  // Eight frames are half of the slide, so 100 of the 200 units are left.
  EXPECT_FLOAT_EQ(At().x, -100);
  host.StepFrames(9);  // first frame past 0.25 s
  EXPECT_EQ(At(), (Vector2{0, 0}));
}

TEST_F(Button2DTest, HideDropsTheLockAndThePressedLookAndSlidesAwayFromRest) {
  button->PlayLocked(true);
  button->Locked(true);
  button->Hide();
  EXPECT_FALSE(button->locked);
  EXPECT_FALSE(Button2D::playLocked);
  EXPECT_EQ(image->sprite, button->normalSpr);
  EXPECT_FALSE(glow->enabled());
  host.StepFrames(17);
  EXPECT_EQ(At(), (Vector2{-200, 0}));
}

// From the rest (30, 40) to the marker (-50, 0) is (-80, -40), a slope of 0.5. Measured from the
// origin the slope would be 0. The sign of x is checked as well because the opposite direction has
// the same slope.
TEST_F(Button2DTest, HideMeasuresTheDirectionFromTheRestPositionOfARectSetInSceneData) {
  tarnel::RectTransform* root = Rect("plain", {0, 0});
  tarnel::RectTransform* rest = Rect("rect", {30, 40}, root->sceneObject());
  auto* plain = root->sceneObject()->AddComponent<Button2D>();
  plain->uiRect = rest;
  plain->vector = Rect("marker", {-50, 0}, root->sceneObject());  // down-left of the rest
  host.Step();
  plain->Hide();
  host.StepFrames(17);
  const Vector2 away = rest->anchoredPosition() - Vector2{30, 40};
  EXPECT_NEAR(away.magnitude(), 200, 1e-3);
  EXPECT_NEAR(away.y / away.x, 0.5f, 1e-5);
  EXPECT_LT(away.x, 0);
}

TEST_F(Button2DTest, WithoutAMarkerTheLabelStaysAtRestAndTheGapIsLoggedOnce) {
  tarnel::LogCapture log;
  button->vector = nullptr;
  button->Show();
  button->Hide();
  host.StepFrames(20);
  EXPECT_EQ(At(), (Vector2{0, 0}));
  EXPECT_EQ(log.Count("no direction marker"), 1u);
}

}  // namespace
}  // namespace widgets_test
