/*
 * Checks that the choice between tilt and touch stays the same in the stored setting, the settings
 * screen and the static GlobalSettings::IsTilt. The stored key input holds 0 for tilt and 1 for
 * touch, and the toggle is on for tilt. One test goes through the screen and its toggle, the other
 * lets GlobalSettings read the key when it starts.
 */
#include <tarnel/game/add/Settings.h>

#include <gtest/gtest.h>

#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Toggle.h>
#include <tarnel/game/add/GlobalSettings.h>
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

struct SettingsTest : WidgetScene {
  // Built as a scene is: the fields are set before the screen wakes.
  Settings* Screen() {
    Settings* settings = nullptr;
    engine.Build([&](tarnel::Scene& scene) {
      tarnel::SceneObject* screen = scene.CreateSceneObject("settings");
      settings = screen->AddComponent<Settings>();
      toggle = screen->CreateChild("toggle")->AddComponent<tarnel::Toggle>();
      settings->inputToggle = toggle;
      settings->tilt = screen->CreateChild("tilt");
      settings->touch = screen->CreateChild("touch");
    });
    return settings;
  }
  tarnel::Toggle* toggle = nullptr;
};

TEST_F(SettingsTest, TheToggleMirrorsTheStoredModeAndSwitchingItStoresAndShowsTheOther) {
  // Touch is stored before the screen is built, because the toggle takes its first position from
  // the setting.
  tarnel::StoredSettings::SetInt("input", 1);
  Settings* settings = Screen();
  host.Step();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(settings->touch->ownActive());
  EXPECT_FALSE(settings->tilt->ownActive());
  EXPECT_FALSE(GlobalSettings::IsTilt);

  toggle->SetIsOn(true);
  // No frame is stepped after the switch: the toggle's change stores the mode and swaps the two
  // objects within the call.
  EXPECT_EQ(tarnel::StoredSettings::GetInt("input"), 0);
  EXPECT_TRUE(settings->tilt->ownActive());
  EXPECT_FALSE(settings->touch->ownActive());
  EXPECT_TRUE(GlobalSettings::IsTilt);

  toggle->SetIsOn(false);
  EXPECT_EQ(tarnel::StoredSettings::GetInt("input"), 1);
  EXPECT_FALSE(GlobalSettings::IsTilt);
}

TEST_F(SettingsTest, GlobalSettingsReadsTheStoredModeAtStart) {
  struct Case {
    int stored;
    bool tilt;
  };
  // The value 7 is neither mode and is read as touch, so tilt needs an exact 0.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{7, false}}) {
    tarnel::StoredSettings::SetInt("input", c.stored);
    // Each case adds a new component, since the mode is read when one starts; the static IsTilt is
    // then overwritten with the new result.
    engine.CreateSceneObject("globals")->AddComponent<GlobalSettings>();
    host.Step();
    EXPECT_EQ(GlobalSettings::IsTilt, c.tilt) << c.stored;
  }
}

}  // namespace
}  // namespace widgets_test
