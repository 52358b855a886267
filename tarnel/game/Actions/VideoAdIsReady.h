#pragma once

#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::game {

// Tells a state machine whether a reward video is loaded: stores the answer in `isReady` and
// sends `isReadyEvent` or `isNotReadyEvent`. Checks once on entry and finishes, or with
// `everyFrame` (the default) checks again every frame while its state is active.
class VideoAdIsReady : public fsm::Action {
 public:
  VideoAdIsReady() { Reset(); }

  std::string zoneId;  // kept for scene data; the package has one zone
  fsm::VarRef<bool> isReady;
  fsm::EventRef isReadyEvent;
  fsm::EventRef isNotReadyEvent;
  bool everyFrame = true;

  void Reset() override;
  void Bind(fsm::Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void Check();
};

}  // namespace tarnel::game
