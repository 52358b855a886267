#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// The steering mode of the play: tilting the device (true) or the on-screen touch rig (false).
// Read from the stored setting "input" (0 = tilt, 1 = touch) when a GlobalSettings starts.
class GlobalSettings : public Component {
 public:
  static inline bool IsTilt = true;
  static constexpr const char* kInputKey = "input";

 protected:
  void OnStart() override;
};

}  // namespace tarnel::game
