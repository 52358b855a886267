/*
 * Plays one tween on the component's own object from its fields. OnStart calls Play when
 * `playOnStart` is set, and Play may also be called by itself; each call passes the current field
 * values to Tween. The tail of the file registers the type, its fields and Play with the engine's
 * reflection.
 */
#include <tarnel/platform/tween/TweenPlayer.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel {

void TweenPlayer::OnStart() {
  if (playOnStart) Play();
}

void TweenPlayer::Play() {
  Ref<TweenPlayer> self(this);
  // The Ref is tested when the tween ends, not when Play runs, so an empty one skips the event
  // instead of calling through null.
  auto finished = [self] {
    if (self) self->onFinished.Invoke();
  };
  // Any kind other than Move fades. `position` and `isLocal` reach only a move, `alpha` and
  // `includeChildren` only a fade.
  if (kind == Tween::Kind::Move) {
    Tween::MoveTo(sceneObject(), {.position = position,
                                  .time = time,
                                  .delay = delay,
                                  .easeType = easeType,
                                  .loopType = loopType,
                                  .isLocal = isLocal,
                                  .ignoreTimeScale = ignoreTimeScale,
                                  .onComplete = finished});
  } else {
    Tween::FadeTo(sceneObject(), {.alpha = alpha,
                                  .time = time,
                                  .delay = delay,
                                  .easeType = easeType,
                                  .loopType = loopType,
                                  .ignoreTimeScale = ignoreTimeScale,
                                  .includeChildren = includeChildren,
                                  .onComplete = finished});
  }
}

TARNEL_ENUM(Tween::Kind, Move, Fade);
TARNEL_COMPONENT(TweenPlayer, Component);
TARNEL_DESCRIBE(TweenPlayer,
                "A move or fade of its own object described by fields; `onFinished` at its end.");
TARNEL_FIELDS(TweenPlayer, kind, position, alpha, time, delay, easeType, loopType, isLocal,
              ignoreTimeScale, includeChildren, playOnStart, onFinished);
TARNEL_OPERATIONS(TweenPlayer, Play);

}  // namespace tarnel
