/*
 * Keeps the toggle, the stored setting and the shared GlobalSettings::IsTilt in step. A toggle
 * change is stored first, and RefreshState then reads it back to update the screen and the flag.
 * Activating the screen takes the same path without storing.
 */
#include <tarnel/game/add/Settings.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Toggle.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/add/GlobalSettings.h>

namespace tarnel::game {

TARNEL_COMPONENT(Settings, Component);
TARNEL_DESCRIBE(Settings,
                "The settings screen's steering choice: tilt or touch, shown and stored.");
TARNEL_FIELDS(Settings, inputToggle, touch, tilt, modeLabel);
TARNEL_OPERATIONS(Settings, OnToggleInput, RefreshState);

void Settings::OnStart() {
  if (!inputToggle) return;
  inputToggle->onValueChanged.AddListener([this](bool on) { OnToggleInput(on); });
  // Set without notifying, because the listener added above would otherwise store the value just
  // read.
  inputToggle->SetIsOnWithoutNotify(StoredSettings::GetInt(GlobalSettings::kInputKey, 0) == 0);
}

void Settings::OnActivate() {
  RefreshState();
}

void Settings::OnToggleInput(bool flag) {
  StoredSettings::SetInt(GlobalSettings::kInputKey, flag ? 0 : 1);
  RefreshState();
}

void Settings::RefreshState() {
  const int32_t value = StoredSettings::GetInt(GlobalSettings::kInputKey, 0);
  if (tilt) tilt->SetActive(value == 0);
  if (touch) touch->SetActive(value == 1);
  // GameManager reads this flag at its checks, so a change reaches the play without another
  // GlobalSettings start.
  GlobalSettings::IsTilt = value == 0;
  if (modeLabel) {
    modeLabel->locID = value == 0 ? u"settings_steering_tilt" : u"settings_steering_touch";
    modeLabel->Apply();
  }
}

}  // namespace tarnel::game
