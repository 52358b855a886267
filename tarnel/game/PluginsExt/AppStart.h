#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Records when the process first created an AppStart: the real time since start-up of that
// moment, kept for the life of the process (the ad rules read it).
class AppStart : public Component {
 public:
  static inline float sLaunchTime = -1;

 protected:
  void OnCreate() override;
};

}  // namespace tarnel::game
