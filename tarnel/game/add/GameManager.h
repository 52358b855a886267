#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/game/Common/CumulativeCounter.h>

namespace tarnel {
class SceneObject;
}

namespace tarnel::game {

// Frames the play: pausing shows a banner, resuming hides it, and returning to the menu asks
// for an interstitial whenever the shared pause-and-return counter comes back to 0 (with a
// maximum of 2: at every second advance that is a return). It also keeps the touch steering
// rig live exactly while the in-play screen shows, the game runs and the touch mode is chosen,
// checked every 0.1 s of real time.
class GameManager : public Component {
 public:
  Ref<SceneObject> inputRig;
  Ref<SceneObject> playMenu;
  float lastCheckTime = -1;

  // Made with start value 0 and maximum 2 on first use; lives for the process, never stored.
  static CumulativeCounter& sCounter();

  void OnPauseGame();
  void OnUnPauseGame();
  void ReturnToMenu();

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace tarnel::game
