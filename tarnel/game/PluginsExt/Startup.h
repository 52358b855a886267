#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel {
class SceneObject;
class Text;
}  // namespace tarnel

namespace tarnel::game {

// The loading scene's start-up: loads the text table of the device's language (once per
// process), animates the loading text until the ads package reports that it
// has initialised, then loads scene 1 (asynchronously) in the first frame after that, once.
// It subscribes at creation, so it must be created before the ad controller's start-up routine
// reports back (both live in the loading scene); a handler added later is never called.
class Startup : public Component {
 public:
  // The ads package reported initialisation (set by the handler, for the life of the process).
  static inline bool bInitDone = false;

  Ref<SceneObject> initText;
  Ref<Text> initTxt;

  // Starts loading scene index 1.
  void DoInitWork();

  // The texts the loading label cycles through, one every 0.1 s of game time.
  static constexpr const char16_t* kLoadingTexts[] = {u"Load .", u"Load . .", u"Load . . .",
                                                      u"Load . . . .", u"Load . . . . ."};

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  Routine LoadingText();
  bool bCalled = false;
};

}  // namespace tarnel::game
