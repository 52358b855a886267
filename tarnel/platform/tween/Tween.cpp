/*
 * Animates an object's position or alpha through a component added for each tween. MoveTo and
 * FadeTo both go through Start, which stops a running tween of the same kind and sets the begin
 * time. OnFrame waits for that time, captures the start values if Start has not, and passes the
 * result of Progress through Ease to ApplyEased. When the tween finishes or its object is
 * deactivated, StopTween marks it stopped and has the engine destroy it; onComplete runs only on
 * finishing.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/tween/Tween.h>

#include <cmath>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

namespace {
// Frame steps on the virtual clock add up in double precision; a tween due at exactly its time
// must not miss that frame by a rounding error.
constexpr double kTimeSlack = 1e-6;

// Adds a node's enabled canvas groups or, if it has none, its drawables and then its children's
// targets. A disabled group does not end the walk, so the drawables under it are collected one by
// one.
void CollectFadeTargets(const SceneObject& node, bool includeChildren,
                        std::vector<Ref<Component>>& out) {
  bool grouped = false;
  for (CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    out.emplace_back(group);
    grouped = true;
  }
  if (grouped) return;  // the group fades everything below it
  for (Drawable* drawable : node.GetComponents<Drawable>()) out.emplace_back(drawable);
  if (!includeChildren) return;
  for (int i = 0; i < node.childCount(); ++i) CollectFadeTargets(*node.GetChild(i), true, out);
}

float AlphaOf(Component* c) {
  if (auto* group = dynamic_cast<CanvasGroup*>(c)) return group->alpha;
  if (auto* drawable = dynamic_cast<Drawable*>(c)) return drawable->color.a;
  return 0;
}

void SetAlphaOf(Component* c, float alpha) {
  if (auto* group = dynamic_cast<CanvasGroup*>(c))
    group->alpha = alpha;
  else if (auto* drawable = dynamic_cast<Drawable*>(c))
    drawable->color.a = alpha;
}
}  // namespace

template <typename Args>
Tween* Tween::Start(SceneObject* object, Kind kind, const char* what, Args Tween::*slot,
                    Args args) {
  if (!object) {
    Log::Warning("Tween", "{} without an object", what);
    return nullptr;
  }
  if (!object->activeInTree()) {
    Log::Warning("Tween", "{} on the inactive object '{}' is ignored", what, object->name());
    return nullptr;
  }
  for (Tween* other : object->GetComponents<Tween>())
    if (other->m_kind == kind && other->running()) other->StopTween();
  Tween* tween = object->AddComponent<Tween>();
  tween->m_kind = kind;
  tween->m_time = args.time;
  tween->m_ease = args.easeType;
  tween->m_loop = args.loopType;
  tween->m_realTime = args.ignoreTimeScale;
  const float delay = args.delay;
  tween->*slot = std::move(args);
  // Now reads m_realTime and Capture reads the arguments in the slot, so both must be set before
  // this point.
  tween->m_begin = tween->Now() + std::max(0.0f, delay);
  // Without a delay the start values are those at the call; with one, OnFrame captures them once
  // the delay is over.
  if (delay <= 0) tween->Capture();
  return tween;
}

Tween* Tween::MoveTo(SceneObject* object, MoveArgs args) {
  return Start(object, Kind::Move, "MoveTo", &Tween::m_move, std::move(args));
}

Tween* Tween::MoveTo(SceneObject* object, Vector3 position, float time) {
  MoveArgs args;
  args.position = position;
  args.time = time;
  return MoveTo(object, std::move(args));
}

Tween* Tween::FadeTo(SceneObject* object, FadeArgs args) {
  return Start(object, Kind::Fade, "FadeTo", &Tween::m_fade, std::move(args));
}

Tween* Tween::FadeTo(SceneObject* object, float alpha, float time) {
  FadeArgs args;
  args.alpha = alpha;
  args.time = time;
  return FadeTo(object, std::move(args));
}

void Tween::Stop(SceneObject* object) {
  if (!object) return;
  for (Tween* tween : object->GetComponents<Tween>()) tween->StopTween();
}

int Tween::Count(const SceneObject* object) {
  if (!object) return 0;
  int count = 0;
  for (const Tween* tween : object->GetComponents<Tween>())
    if (tween->running()) ++count;
  return count;
}

void Tween::StopTween() {
  if (m_stopped) return;
  // Set before Destroy, so that a second call, such as one from OnDeactivate, returns early.
  m_stopped = true;
  sceneObject()->engine().Destroy(this);
}

double Tween::Now() const {
  const TimeState& t = sceneObject()->engine().time();
  return m_realTime ? t.realTimeSinceStartUp : t.time;
}

void Tween::Capture() {
  m_captured = true;
  if (m_kind == Kind::Move) {
    m_fromPosition = m_move.isLocal ? transform()->localPosition : transform()->position();
    return;
  }
  std::vector<Ref<Component>> targets;
  CollectFadeTargets(*sceneObject(), m_fade.includeChildren, targets);
  m_fadeTargets.clear();
  for (Ref<Component>& target : targets) m_fadeTargets.push_back({target, AlphaOf(target.get())});
}

float Tween::Progress(double now, bool& finished) const {
  const double elapsed = now - m_begin;
  // Checked before the looping rules, so a looping tween with no duration finishes too, and the
  // divisions below never see a zero time.
  if (m_time <= 0) {
    finished = true;
    return 1;
  }
  if (m_loop == LoopType::None) {
    if (elapsed + kTimeSlack >= m_time) {
      finished = true;
      return 1;
    }
    return static_cast<float>(elapsed / m_time);
  }
  // With a time of 2 and 5 seconds elapsed, passes is 2.5 and both looping kinds give 0.5. At 3
  // seconds PingPong has a phase of 1.5 and gives 0.5 on the way back.
  const double passes = elapsed / m_time;
  if (m_loop == LoopType::Loop) return static_cast<float>(passes - std::floor(passes));
  const double phase = std::fmod(passes, 2.0);
  return static_cast<float>(phase <= 1 ? phase : 2 - phase);
}

void Tween::ApplyEased(float eased) {
  if (m_kind == Kind::Move) {
    const Vector3 to = m_move.position;
    // The end point is assigned rather than computed, since adding the difference back to the
    // start can miss it by rounding.
    const Vector3 at = eased >= 1 ? to : m_fromPosition + (to - m_fromPosition) * eased;
    if (m_move.isLocal)
      transform()->localPosition = at;
    else
      transform()->SetPosition(at);
    return;
  }
  for (FadeTarget& target : m_fadeTargets) {
    Component* c = target.target.get();
    // A target may go away during the fade; the others carry on.
    if (!c) continue;
    SetAlphaOf(c, eased >= 1 ? m_fade.alpha : target.from + (m_fade.alpha - target.from) * eased);
  }
}

void Tween::OnFrame() {
  if (m_stopped) return;
  const double now = Now();
  if (now + kTimeSlack < m_begin) return;
  if (!m_captured) Capture();
  bool finished = false;
  const float progress = Progress(now, finished);
  ApplyEased(finished ? 1.0f : Ease(m_ease, progress));
  if (!finished) return;
  // The callback may start another tween on this object; this one is done either way.
  std::function<void()> done =
      m_kind == Kind::Move ? std::move(m_move.onComplete) : std::move(m_fade.onComplete);
  // The callback was moved to a local first because StopTween hands this component, and m_move and
  // m_fade with it, to the engine for destruction.
  StopTween();
  if (done) done();
}

void Tween::OnDeactivate() {
  StopTween();
}

}  // namespace tarnel

namespace tarnel {
// A new curve needs its name here as well as a case in Ease, which otherwise treats it as linear.
TARNEL_ENUM(EaseType, Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInCubic, EaseOutCubic,
            EaseInOutCubic, EaseInSine, EaseOutSine, EaseInOutSine, EaseInExpo, EaseOutExpo,
            EaseInOutExpo);
TARNEL_ENUM(LoopType, None, Loop, PingPong);
TARNEL_COMPONENT(Tween, Component);
TARNEL_DESCRIBE(
    Tween,
    "A move or fade running on its object, started by code or a machine; StopTween ends it.");
TARNEL_OPERATIONS(Tween, StopTween);
}  // namespace tarnel
