/*
 * Waits frame by frame until a reward video can be shown, starts it, and turns its closing
 * callback into an event. bShowing links the steps: it is set once a video has started and cleared
 * by the result, and it keeps OnUpdate from starting a second one.
 */
#include <tarnel/game/Actions/VideoAdShow.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::game {

TARNEL_CLASS(VideoAdShow, fsm::Action);
TARNEL_DESCRIBE(VideoAdShow,
                "Shows a reward video and sends whether the reward was earned or skipped.");
TARNEL_FIELDS(VideoAdShow, zoneId, gamerSid, isReady, isNotReadyEvent, successEvent, skippedEvent,
              failedEvent);

void VideoAdShow::Reset() {
  zoneId.clear();
  gamerSid.clear();
  isReady = {};
  isNotReadyEvent = {};
  successEvent = {};
  skippedEvent = {};
  failedEvent = {};
}

void VideoAdShow::Bind(fsm::Binder& b) {
  b.Bind(isReady, "isReady");
  b.Bind(isNotReadyEvent);
  b.Bind(successEvent);
  b.Bind(skippedEvent);
}

bool VideoAdShow::Ready() {
  const bool ready = !bShowing && AdsController::s_IsVideoReady();
  isReady.Set(ready);
  return ready;
}

void VideoAdShow::OnEnter() {
  bShowing = false;
  // Ready() comes first in the test, so isReady is written even when no event is set.
  if (!Ready() && !isNotReadyEvent.empty()) {
    Finish();
    SendEvent(isNotReadyEvent);
  }
}

void VideoAdShow::OnUpdate() {
  if (!Ready()) return;
  // The callback locks this token first; once the action is destroyed the lock fails and the
  // result is dropped.
  std::weak_ptr<VideoAdShow*> self = m_self;
  if (AdsController::s_ShowRewardVideo([self](bool rewarded) {
        if (auto alive = self.lock()) (*alive)->OnResult(rewarded);
      }))
    bShowing = true;
}

void VideoAdShow::OnResult(bool rewarded) {
  Finish();
  bShowing = false;
  SendEvent(rewarded ? successEvent : skippedEvent);
}

}  // namespace tarnel::game
