#pragma once

#include <memory>
#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::game {

// Shows a reward video from a state machine. On entry, when no video is ready and
// `isNotReadyEvent` is set, it sends that and finishes; otherwise it waits, and in the first
// frame a video is ready it shows it. When the video closes it sends `successEvent` (the
// reward was earned) or `skippedEvent`, and finishes. `isReady` receives every readiness
// test (false while its own video shows). `failedEvent` is kept for scene data and never sent (nor
// bound: it needs no transition).
class VideoAdShow : public fsm::Action {
 public:
  VideoAdShow() { Reset(); }

  std::string zoneId;    // kept for scene data
  std::string gamerSid;  // kept for scene data
  fsm::VarRef<bool> isReady;
  fsm::EventRef isNotReadyEvent;
  fsm::EventRef successEvent;
  fsm::EventRef skippedEvent;
  fsm::EventRef failedEvent;

  void Reset() override;
  void Bind(fsm::Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  bool Ready();
  void OnResult(bool rewarded);

  bool bShowing = false;
  // The video may close after this action is gone: its listener holds only this token.
  std::shared_ptr<VideoAdShow*> m_self = std::make_shared<VideoAdShow*>(this);
};

}  // namespace tarnel::game
