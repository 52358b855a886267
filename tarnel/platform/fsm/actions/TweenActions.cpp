/*
 * Runs a tween for as long as a state is active and reports its end as an event. TweenAction holds
 * the life cycle, and the derived actions supply Start, which creates the particular tween. The
 * completion call only raises a shared flag; OnUpdate sees the flag and then finishes and sends
 * the event, so the event goes out from the action's own update.
 */
#include <tarnel/platform/fsm/actions/TweenActions.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/tween/Tween.h>

namespace tarnel::fsm {

TARNEL_CLASS(TweenAction, Action);
TARNEL_DESCRIBE(TweenAction,
                "Base of the tween actions: target, timing and easing; `finishEvent` at the end.");
TARNEL_FIELDS(TweenAction, target, time, delay, easeType, ignoreTimeScale, finishEvent);
TARNEL_CLASS(TweenMove, TweenAction);
TARNEL_DESCRIBE(TweenMove,
                "Moves the target to `position` over time (in its parent's space with `isLocal`).");
TARNEL_FIELDS(TweenMove, position, isLocal);
TARNEL_CLASS(TweenFade, TweenAction);
TARNEL_DESCRIBE(
    TweenFade, "Fades the target (and, with `includeChildren`, its subtree) to `alpha` over time.");
TARNEL_FIELDS(TweenFade, alpha, includeChildren);

void TweenAction::Reset() {
  target = {};
  time = 1.0f;
  delay = 0.0f;
  easeType = EaseType::EaseOutExpo;
  ignoreTimeScale = false;
  finishEvent = {};
}

void TweenAction::Bind(Binder& b) {
  b.Bind(target, "target");
  b.Bind(time, "time");
  b.Bind(delay, "delay");
  b.Bind(finishEvent);
}

void TweenAction::OnEnter() {
  // Cleared first, so that an entry that fails below leaves no earlier tween for OnExit to stop.
  m_tween = nullptr;
  SceneObject* object = SceneObjectOf(target, owner());
  if (!object) return Fail("the target object is missing");
  if (!object->activeInTree())
    return Fail("the target object '" + object->name() + "' is inactive");
  // A new flag for each entry: a late completion of an earlier tween sets its own old flag and
  // cannot end this one.
  m_done = std::make_shared<bool>(false);
  m_tween = Start(object, [done = m_done] { *done = true; });
}

void TweenAction::OnUpdate() {
  if (!m_done || !*m_done) return;
  // Dropped before the event goes out, so an exit that follows from it finds no tween to stop.
  m_tween = nullptr;
  Finish();
  SendEvent(finishEvent);
}

void TweenAction::OnExit() {
  // A tween that has already ended is left alone. With the flag released below, OnUpdate does
  // nothing until the next entry makes a new one.
  if (m_tween && m_tween->running()) m_tween->StopTween();
  m_tween = nullptr;
  m_done.reset();
}

void TweenMove::Reset() {
  TweenAction::Reset();
  position = Vector3{};
  isLocal = false;
}

void TweenMove::Bind(Binder& b) {
  TweenAction::Bind(b);
  b.Bind(position, "position");
}

Tween* TweenMove::Start(SceneObject* object, std::function<void()> onComplete) {
  // The parameters are read once, when the tween starts, so a variable that changes during the
  // move does not redirect it.
  return Tween::MoveTo(object, {.position = position.Get(),
                                .time = time.Get(),
                                .delay = delay.Get(),
                                .easeType = easeType,
                                .isLocal = isLocal,
                                .ignoreTimeScale = ignoreTimeScale,
                                .onComplete = std::move(onComplete)});
}

void TweenFade::Reset() {
  TweenAction::Reset();
  alpha = 0.0f;
  includeChildren = true;
}

void TweenFade::Bind(Binder& b) {
  TweenAction::Bind(b);
  b.Bind(alpha, "alpha");
}

Tween* TweenFade::Start(SceneObject* object, std::function<void()> onComplete) {
  return Tween::FadeTo(object, {.alpha = alpha.Get(),
                                .time = time.Get(),
                                .delay = delay.Get(),
                                .easeType = easeType,
                                .ignoreTimeScale = ignoreTimeScale,
                                .includeChildren = includeChildren,
                                .onComplete = std::move(onComplete)});
}

}  // namespace tarnel::fsm
