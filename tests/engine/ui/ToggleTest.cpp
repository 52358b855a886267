/*
 * Exercises a toggle with a check mark image and a listener that records each value it is told.
 * The tests compare that record with the toggle's state to tell silent changes from announced
 * ones.
 */
#include <tarnel/engine/ui/Toggle.h>

#include <gtest/gtest.h>

#include <vector>

#include <tarnel/engine/ui/Image.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct ToggleScene : test::UiScene {
  Toggle* toggle = nullptr;
  Image* checkMark = nullptr;
  std::vector<bool> notified;

  ToggleScene() {
    RectTransform* rt = AddRect(canvasObject, "toggle", {0, 0}, {60, 60});
    checkMark =
        AddRect(rt->sceneObject(), "check", {0, 0}, {40, 40})->sceneObject()->AddComponent<Image>();
    toggle = rt->sceneObject()->AddComponent<Toggle>();
    toggle->checkMark = checkMark;
    // Added last, so the record holds only what the tests themselves cause.
    toggle->onValueChanged.AddListener([this](bool on) { notified.push_back(on); });
  }
};

TEST_F(ToggleScene, SetIsOnWithoutNotifyChangesTheValueAndCheckMarkSilently) {
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(checkMark->enabled());
  EXPECT_TRUE(notified.empty());
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(checkMark->enabled());
  EXPECT_TRUE(notified.empty());
}

TEST_F(ToggleScene, SetIsOnNotifiesOnlyRealChanges) {
  // Of the four calls only the second and fourth change the value: on to off, then off to on,
  // hence {false, true}.
  toggle->SetIsOn(true);  // already on
  toggle->SetIsOn(false);
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  EXPECT_EQ(notified, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace tarnel
