#pragma once

#include <functional>
#include <memory>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>
#include <tarnel/platform/tween/Ease.h>

namespace tarnel {
class Tween;
}

namespace tarnel::fsm {

// What the tween actions share: the target (nothing named: the machine's own object), the
// timing, and the ending: when the tween is done the action sends `finishEvent` (if any) and
// finishes. Leaving the state before then stops the tween where it is.
class TweenAction : public Action {
 public:
  ObjectParam target;
  Param<float> time;
  Param<float> delay;
  EaseType easeType;
  bool ignoreTimeScale;
  EventRef finishEvent;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 protected:
  virtual Tween* Start(SceneObject* object, std::function<void()> onComplete) = 0;

 private:
  Ref<Tween> m_tween;
  // Shared with the tween's completion call, which may come after this action is gone.
  std::shared_ptr<bool> m_done;
};

// Moves the target to `position` (in its parent's space with `isLocal`).
class TweenMove : public TweenAction {
 public:
  TweenMove() { Reset(); }

  Param<Vector3> position;
  bool isLocal;

  void Reset() override;
  void Bind(Binder& b) override;

 protected:
  Tween* Start(SceneObject* object, std::function<void()> onComplete) override;
};

// Fades the target (and, with `includeChildren`, everything below it) to `alpha`.
class TweenFade : public TweenAction {
 public:
  TweenFade() { Reset(); }

  Param<float> alpha;
  bool includeChildren;

  void Reset() override;
  void Bind(Binder& b) override;

 protected:
  Tween* Start(SceneObject* object, std::function<void()> onComplete) override;
};

}  // namespace tarnel::fsm
