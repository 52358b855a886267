#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/ui/UiEvent.h>
#include <tarnel/platform/tween/Ease.h>
#include <tarnel/platform/tween/Tween.h>

namespace tarnel {

// A move or a fade of its own object, described by fields, for scene data (code calls
// Tween::MoveTo / FadeTo directly). Plays when it starts if `playOnStart`, else on Play();
// `onFinished` is raised at the tween's end (never for Loop or PingPong, which run until
// stopped).
class TweenPlayer : public Component {
 public:
  Tween::Kind kind = Tween::Kind::Move;
  Vector3 position;  // Move: the end point
  float alpha = 0;   // Fade: the end alpha
  float time = 1;
  float delay = 0;
  EaseType easeType = EaseType::EaseOutExpo;
  LoopType loopType = LoopType::None;
  bool isLocal = true;
  bool ignoreTimeScale = false;
  bool includeChildren = true;  // Fade
  bool playOnStart = true;
  UiEvent<> onFinished;

  void Play();

 protected:
  void OnStart() override;
};

}  // namespace tarnel
