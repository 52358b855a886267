/*
 * Connects the canvases and text meshes to rendering and to the pointer. Rendering runs through
 * two passes registered in the constructor, each with a draw callback and a signature callback
 * that walk the same objects. Pointer calls form a small state machine: a press stores what was
 * hit and who handles it, moves may turn it into a drag, and the release ends it and may produce a
 * click. A capture handler takes precedence over that machine. Listeners can destroy objects or
 * call back in, so state is cleared early and objects are held through Ref.
 */
#include <tarnel/engine/ui/UiService.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Control.h>
#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/PointerHooks.h>
#include <tarnel/engine/ui/ScrollRect.h>
#include <tarnel/engine/ui/TextMesh.h>
#include <tarnel/engine/ui/UiTree.h>

namespace tarnel {

namespace {
Control* ActiveControl(const SceneObject& object) {
  for (Control* s : object.GetComponents<Control>())
    if (s->isLive()) return s;
  return nullptr;
}

PointerHooks* ActiveHooks(const SceneObject& object) {
  for (PointerHooks* t : object.GetComponents<PointerHooks>())
    if (t->isLive()) return t;
  return nullptr;
}

// Pointer hooks act only where a control on the same object would.
bool HooksAllowed(const SceneObject& object) {
  const Control* s = ActiveControl(object);
  if (s && !s->IsInteractable()) return false;
  return CanvasGroup::AllowInteraction(object);
}

// The search starts at the object itself, so the innermost live scroll view wins when they are
// nested.
ScrollRect* ScrollRectAbove(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parent())
    for (ScrollRect* s : o->GetComponents<ScrollRect>())
      if (s->isLive()) return s;
  return nullptr;
}

// Counts a canvas whether or not it is enabled, so text below a disabled canvas does not turn into
// world text.
bool UnderCanvas(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o->GetComponent<Canvas>()) return true;
  return false;
}
}  // namespace

UiService::UiService(Engine& engine) : m_engine(engine), m_render(engine.Service<RenderService>()) {
  m_worldPass = m_render.AddPass(
      RenderService::kWorldPass, "world text", [this](Framebuffer& target) { DrawWorld(target); },
      {}, [this] { return std::optional<uint64_t>(WorldSignature()); });
  m_canvasPass = m_render.AddPass(
      RenderService::kCanvasPass, "canvases", [this](Framebuffer& target) { DrawCanvases(target); },
      [this](const Framebuffer& target) { return CanvasesCoverFramebuffer(target); },
      [this] { return std::optional<uint64_t>(CanvasSignature()); });
  m_engine.AddFrameHook(FramePhase::BeginFrame, [this] { FitCanvases(); });
}

UiService::~UiService() {
  // The passes hold callbacks that capture this service, so they must go before it does.
  m_render.RemovePass(m_worldPass);
  m_render.RemovePass(m_canvasPass);
}

void UiService::RegisterCanvas(Canvas* canvas) {
  // Removing first keeps each canvas listed once. It also moves a canvas that registers again to
  // the end, so it is drawn after others with the same sortingOrder.
  UnregisterCanvas(canvas);
  m_canvases.emplace_back(canvas);
}

void UiService::UnregisterCanvas(Canvas* canvas) {
  // Entries whose canvas is gone are dropped on the same walk.
  std::erase_if(m_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

void UiService::RegisterTextMesh(TextMesh* mesh) {
  UnregisterTextMesh(mesh);
  m_textMeshes.emplace_back(mesh);
}

void UiService::UnregisterTextMesh(TextMesh* mesh) {
  std::erase_if(m_textMeshes, [mesh](const Ref<TextMesh>& m) { return !m || m.get() == mesh; });
}

std::vector<Canvas*> UiService::canvases() const {
  return LiveCanvases();  // a copy: the caller may change the canvases while it walks them
}

const std::vector<Canvas*>& UiService::LiveCanvases() const {
  // The list is rebuilt in shared storage, so a returned reference changes with the next call.
  // Code that may run callbacks while walking should take the copy from canvases().
  m_liveCanvases.clear();
  for (const Ref<Canvas>& ref : m_canvases)
    if (Canvas* c = ref.get(); c && c->isLive() && c->isRootCanvas()) m_liveCanvases.push_back(c);
  // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (a frame
  // allocates nothing); there are a handful of canvases.
  for (size_t i = 1; i < m_liveCanvases.size(); ++i)
    for (size_t j = i;
         j > 0 && m_liveCanvases[j]->sortingOrder < m_liveCanvases[j - 1]->sortingOrder; --j)
      std::swap(m_liveCanvases[j], m_liveCanvases[j - 1]);
  return m_liveCanvases;
}

void UiService::FitCanvases() {
  for (Canvas* c : canvases()) c->FitScreen(m_engine.screenWidth(), m_engine.screenHeight());
}

void UiService::DrawWorld(Framebuffer& target) {
  const UiNodeState world{UiNodeState::WorldToPixels(target.height())};
  for (const Ref<TextMesh>& ref : m_textMeshes) {
    const TextMesh* mesh = ref.get();
    if (!mesh || !mesh->isLive() || UnderCanvas(*mesh->sceneObject())) continue;
    // Walking from the mesh to the root, each parent's matrix goes on the left, so the mesh's own
    // transform applies first. The world map then flips y: on a 600 pixel high target, world point
    // (100, 50) lands at pixel (100, 550).
    Affine2D toPixels;
    for (const SceneObject* o = mesh->sceneObject(); o; o = o->parent())
      toPixels = Affine2D::Local(*o->transform()) * toPixels;
    mesh->Paint({target, world.toPixels * toPixels, 1, nullptr, *this});
  }
}

// Uses the same filter and matrix chain as DrawWorld. The two must change together, or a change in
// the picture could leave the signature as it was.
uint64_t UiService::WorldSignature() const {
  FrameSignature signature;
  const UiNodeState world{UiNodeState::WorldToPixels(m_engine.screenHeight())};
  for (const Ref<TextMesh>& ref : m_textMeshes) {
    const TextMesh* mesh = ref.get();
    if (!mesh || !mesh->isLive() || UnderCanvas(*mesh->sceneObject())) continue;
    Affine2D toPixels;
    for (const SceneObject* o = mesh->sceneObject(); o; o = o->parent())
      toPixels = Affine2D::Local(*o->transform()) * toPixels;
    signature.Mix(mesh);
    signature.Mix(world.toPixels * toPixels);
    mesh->MixSignature(signature);
  }
  return signature.value();
}

uint64_t UiService::CanvasSignature() {
  FrameSignature signature;
  for (Canvas* canvas : LiveCanvases()) {
    // Fitting comes before mixing, so the signature describes the layout for the current screen
    // size.
    canvas->FitScreen(m_engine.screenWidth(), m_engine.screenHeight());
    MixUiTree(*canvas->sceneObject(), UiNodeState::OfCanvas(*canvas, m_engine.screenHeight()),
              signature);
  }
  return signature.value();
}

void UiService::DrawCanvases(Framebuffer& target) {
  for (Canvas* canvas : LiveCanvases()) {
    canvas->FitScreen(m_engine.screenWidth(), m_engine.screenHeight());
    PaintUiTree(*canvas->sceneObject(), UiNodeState::OfCanvas(*canvas, target.height()), target,
                *this);
    // The tree walk leaves the clip of the last node it drew; without this reset it would carry
    // over to whatever draws next.
    target.ResetClip();
  }
}

bool UiService::CanvasesCoverFramebuffer(const Framebuffer& target) {
  const std::vector<Canvas*>& order = LiveCanvases();
  if (order.empty()) return false;
  // Only the lowest canvas is asked, since its first drawn element is what lies beneath everything
  // else on the canvases.
  Canvas* bottom = order.front();
  bottom->FitScreen(m_engine.screenWidth(), m_engine.screenHeight());
  return UiTreeCoversFramebuffer(*bottom->sceneObject(),
                                 UiNodeState::OfCanvas(*bottom, target.height()), target);
}

SceneObject* UiService::HitTest(float x, float y) {
  const SceneObject* hit = nullptr;
  const int height = m_engine.screenHeight();
  for (Canvas* canvas : canvases()) {
    canvas->FitScreen(m_engine.screenWidth(), height);
    // Canvases are walked from bottom to top and a later hit overwrites an earlier one, so the
    // top-most remains.
    HitUiTree(*canvas->sceneObject(), UiNodeState::OfCanvas(*canvas, height), {x, y}, hit);
  }
  return const_cast<SceneObject*>(hit);
}

SceneObject* UiService::HandlerFor(SceneObject* hit) {
  // A control that is not interactable still ends the search, which is why its press does not pass
  // on to a parent.
  for (SceneObject* o = hit; o; o = o->parent())
    if (ActiveControl(*o) || ActiveHooks(*o)) return o;
  return nullptr;
}

Vector2 UiService::CanvasDelta(const SceneObject& over, Vector2 pixels) const {
  float scale = 1;
  for (const SceneObject* o = &over; o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) {
      // At a scale factor of 2, a move of (20, 10) pixels becomes (10, -5) canvas units, as y
      // turns from down to up. A factor of zero or less counts as 1 to keep the division valid.
      scale = c->scaleFactor() > 0 ? c->scaleFactor() : 1;
      break;
    }
  return {pixels.x / scale, -pixels.y / scale};
}

UiService::PointerCaptureId UiService::CapturePointer(
    std::function<void(PointerPhase, Vector2)> handler) {
  if (m_pressActive) {
    // The canvases lose the press: the control is released without a click.
    m_pressActive = false;
    m_dragging = false;
    m_pressHit = nullptr;
    if (SceneObject* pressed = m_pressed.get())
      if (Control* s = ActiveControl(*pressed)) s->OnPointerUp();
    m_pressed = nullptr;
  }
  m_capture = std::move(handler);
  // Counting up before use makes the first id 1, which leaves 0 to mean that nothing is captured.
  m_captureId = ++m_nextCaptureId;
  return m_captureId;
}

void UiService::ReleasePointer(PointerCaptureId id) {
  // If a second capture replaced the first, releasing the first id leaves the second in place.
  if (id == 0 || id != m_captureId) return;
  m_capture = nullptr;
  m_captureId = 0;
}

bool UiService::PointerDown(float x, float y) {
  if (m_capture) {
    auto handler = m_capture;  // the handler may release the pointer
    handler(PointerPhase::Down, {x, y});
    return true;
  }
  // A second press without a release first finishes the old one at its last known position, so its
  // control is not left pressed.
  if (m_pressActive) PointerUp(m_lastAt.x, m_lastAt.y);
  SceneObject* hit = HitTest(x, y);
  m_pressActive = true;
  m_dragging = false;
  m_pressAt = m_lastAt = {x, y};
  m_pressHit = hit;
  SceneObject* handler = HandlerFor(hit);
  m_pressed = handler;
  m_hooksPressed = false;
  // A hit target without a handler still reports true: the pointer was over the UI even though
  // nothing reacts.
  if (!handler) return hit != nullptr;
  if (Control* s = ActiveControl(*handler); s && s->IsInteractable()) s->OnPointerDown();
  // OnPointerDown may run code that captures the pointer, which clears m_pressed; the hooks must
  // then not see the press.
  if (m_pressed)
    if (PointerHooks* t = ActiveHooks(*handler); t && HooksAllowed(*handler)) {
      // Set before the listeners run, so a release made from inside one of them still reaches the
      // hooks.
      m_hooksPressed = true;
      t->onPointerDown.Invoke();
    }
  return true;
}

void UiService::PointerMove(float x, float y) {
  if (m_capture) {
    auto handler = m_capture;
    handler(PointerPhase::Move, {x, y});
    return;
  }
  if (!m_pressActive) return;
  const Vector2 at{x, y};
  const Vector2 step = at - m_lastAt;
  m_lastAt = at;
  // The scroll view is looked up from the object that was pressed, not the one now under the
  // pointer, so a drag goes on outside the view.
  SceneObject* over = m_pressHit.get();
  ScrollRect* scroll = over ? ScrollRectAbove(over) : nullptr;
  if (!scroll) return;
  if (!m_dragging) {
    // A press at (100, 100) moved to (106, 108) has travelled exactly 10 pixels and starts the
    // drag.
    if ((at - m_pressAt).magnitude() < kDragThreshold) return;
    m_dragging = true;
    scroll->OnBeginDrag();
    // The first drag step covers the whole way from the press, so the distance spent reaching the
    // threshold is not lost.
    scroll->OnDrag(CanvasDelta(*over, at - m_pressAt));
    return;
  }
  scroll->OnDrag(CanvasDelta(*over, step));
}

void UiService::PointerUp(float x, float y) {
  if (m_capture) {
    auto handler = m_capture;
    handler(PointerPhase::Up, {x, y});
    return;
  }
  if (!m_pressActive) return;
  // The press is closed before any callback, so a handler that calls PointerUp again finds nothing
  // to release.
  m_pressActive = false;
  SceneObject* pressed = m_pressed.get();
  m_pressed = nullptr;
  if (m_dragging) {
    m_dragging = false;
    if (SceneObject* over = m_pressHit.get())
      if (ScrollRect* scroll = ScrollRectAbove(over)) scroll->OnEndDrag();
  }
  const bool dragged = (Vector2{x, y} - m_pressAt).magnitude() >= kDragThreshold;
  m_pressHit = nullptr;
  if (!pressed) return;
  // Watches the object through the callbacks below, any of which may destroy it.
  Ref<SceneObject> alive(pressed);
  if (Control* s = ActiveControl(*pressed)) s->OnPointerUp();
  if (!alive) return;
  // The release goes to hooks that saw the press even if they have since been disallowed, which
  // keeps down and up paired. The exchange clears the flag so it is sent once.
  if (PointerHooks* t = ActiveHooks(*pressed); t && std::exchange(m_hooksPressed, false))
    t->onPointerUp.Invoke();
  // The hit test is run afresh after the release callbacks, so a click needs the same handler to
  // be on top at the release point.
  if (!alive || dragged || HandlerFor(HitTest(x, y)) != pressed) return;
  if (Control* s = ActiveControl(*pressed); s && s->IsInteractable()) {
    // The click listeners may destroy the control, so the general event is raised only if it still
    // exists.
    Ref<Control> clicked(s);
    s->OnPointerClick();
    if (clicked) controlClicked.Invoke(*clicked);
  }
  if (!alive) return;
  // The hooks and the permission are looked up again, because the control's click listeners may
  // have changed either.
  if (PointerHooks* t = ActiveHooks(*pressed); t && HooksAllowed(*pressed))
    t->onPointerClick.Invoke();
}

bool UiService::PointerClick(float x, float y) {
  const bool over = PointerDown(x, y);
  PointerUp(x, y);
  return over;
}

void UiService::PointerScroll(float x, float y, float steps) {
  if (m_capture) return;
  if (ScrollRect* scroll = ScrollRectAbove(HitTest(x, y))) scroll->OnScroll(steps);
}

}  // namespace tarnel
