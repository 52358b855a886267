#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class SceneObject;
class Toggle;
}  // namespace tarnel

namespace tarnel::game {

class Lang;

// The settings screen's steering choice: the toggle is on for tilt steering and off for the
// touch rig; `tilt` and `touch` illustrate the stored mode, and `modeLabel`, the toggle's
// label, says it in words ("settings_steering_tilt" or "settings_steering_touch").
class Settings : public Component {
 public:
  Ref<Toggle> inputToggle;
  Ref<SceneObject> touch;
  Ref<SceneObject> tilt;
  Ref<Lang> modeLabel;

  // Stores "input" = 0 for on (tilt), 1 for off (touch), then refreshes.
  void OnToggleInput(bool flag);
  // Shows the illustration and the words of the stored mode and updates GlobalSettings::IsTilt.
  void RefreshState();

 protected:
  void OnStart() override;
  void OnActivate() override;
};

}  // namespace tarnel::game
