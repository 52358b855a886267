/*
 * Asks the ads controller for readiness and hands the answer to the machine as a variable and an
 * event, once or in every frame.
 */
#include <tarnel/game/Actions/VideoAdIsReady.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::game {

TARNEL_CLASS(VideoAdIsReady, fsm::Action);
TARNEL_DESCRIBE(VideoAdIsReady,
                "Tells a machine whether a reward video is loaded, by a variable and events.");
TARNEL_FIELDS(VideoAdIsReady, zoneId, isReady, isReadyEvent, isNotReadyEvent, everyFrame);

void VideoAdIsReady::Reset() {
  zoneId.clear();
  isReady = {};
  isReadyEvent = {};
  isNotReadyEvent = {};
  everyFrame = true;
}

void VideoAdIsReady::Bind(fsm::Binder& b) {
  b.Bind(isReady, "isReady");
  b.Bind(isReadyEvent);
  b.Bind(isNotReadyEvent);
}

void VideoAdIsReady::OnEnter() {
  // Finish does not return from here, so the single check below still runs.
  if (!everyFrame) Finish();
  Check();
}

void VideoAdIsReady::OnUpdate() {
  Check();
}

void VideoAdIsReady::Check() {
  const bool ready = AdsController::s_IsVideoReady();
  // Stored before the event goes out, so whatever the event triggers finds the new value.
  isReady.Set(ready);
  SendEvent(ready ? isReadyEvent : isNotReadyEvent);
}

}  // namespace tarnel::game
