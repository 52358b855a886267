#pragma once

#include <functional>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/platform/tween/Ease.h>

namespace tarnel {

class SceneObject;

// Named parameters of a move: `position` is the end point, in the parent's space when
// `isLocal` is set, in world space otherwise.
struct MoveArgs {
  Vector3 position;
  float time = 1;
  float delay = 0;
  EaseType easeType = EaseType::EaseOutExpo;
  LoopType loopType = LoopType::None;
  bool isLocal = false;
  bool ignoreTimeScale = false;
  std::function<void()> onComplete;
};

// Named parameters of a fade to `alpha`. With `includeChildren` the whole subtree fades.
struct FadeArgs {
  float alpha = 0;
  float time = 1;
  float delay = 0;
  EaseType easeType = EaseType::EaseOutExpo;
  LoopType loopType = LoopType::None;
  bool ignoreTimeScale = false;
  bool includeChildren = true;
  std::function<void()> onComplete;
};

// A running tween: a component on the object it animates, made by MoveTo or FadeTo.
//
//   Tween::MoveTo(go, {.position = {0, 80, 0}, .time = 2, .easeType = EaseType::EaseInCubic,
//                      .isLocal = true, .ignoreTimeScale = true});
//   Tween::FadeTo(go, 0, 2);
//
// Timing: the clock is real time with `ignoreTimeScale`, game time (which pausing stops)
// otherwise. The tween starts `delay` seconds after the call, taking the current value as its
// start then; it advances in the frame steps from the next frame on, and the first frame step
// at or after start + `time` sets exactly the end value, calls `onComplete` and removes the
// tween. A `time` of 0 or less jumps to the end in the first step. Loop and PingPong run until
// stopped.
// A new tween of the same kind (move or fade) on an object stops the running one there.
// A tween stops where it is, for good, when its object is deactivated or destroyed, or on
// Stop(object). Starting a tween on a missing or inactive object does nothing (logged).
//
// A fade sets the alpha of every canvas group in the subtree and of the drawables (texts,
// images) that are not below one of those groups: a group stands for everything under it, so
// showing the object again only needs the group's alpha put back.
class Tween : public Component {
 public:
  enum class Kind { Move, Fade };

  static Tween* MoveTo(SceneObject* object, MoveArgs args);
  static Tween* MoveTo(SceneObject* object, Vector3 position, float time);
  static Tween* FadeTo(SceneObject* object, FadeArgs args);
  static Tween* FadeTo(SceneObject* object, float alpha, float time);
  // Stops every tween on the object (not on its children).
  static void Stop(SceneObject* object);
  // Running tweens on the object.
  static int Count(const SceneObject* object);

  Kind kind() const { return m_kind; }
  bool running() const { return !m_stopped; }
  void StopTween();

 protected:
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  struct FadeTarget {
    Ref<Component> target;  // a CanvasGroup or a Drawable
    float from = 0;
  };

  // The part of MoveTo and FadeTo that is the same for both: `args` go to `slot`.
  template <typename Args>
  static Tween* Start(SceneObject* object, Kind kind, const char* what, Args Tween::*slot,
                      Args args);
  double Now() const;
  void Capture();
  void ApplyEased(float eased);
  // Fraction of the current pass, after looping rules; sets `finished` on the last step.
  float Progress(double now, bool& finished) const;

  Kind m_kind = Kind::Move;
  MoveArgs m_move;
  FadeArgs m_fade;
  float m_time = 1;
  EaseType m_ease = EaseType::Linear;
  LoopType m_loop = LoopType::None;
  bool m_realTime = false;
  double m_begin = 0;
  bool m_captured = false;
  bool m_stopped = false;
  Vector3 m_fromPosition;
  std::vector<FadeTarget> m_fadeTargets;
};

}  // namespace tarnel
