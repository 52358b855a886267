#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel {
class Image;
class RectTransform;
class Text;
}  // namespace tarnel

namespace tarnel::game {

// The animated panel or label of a menu screen: it slides in from 200 units out along the
// direction of its marker (`vector`) and slides back out, fades the canvas group on its object
// and switches its object off after a delay. Every timing is real time since start-up, so
// menus animate while the game is paused.
//
// The rest position is the anchored position when Init first runs (at Start, or at the first
// Show/Hide before that) and never changes afterwards. A slide lasts 0.25 s: the first frame in
// which more than 0.25 s have passed puts the element exactly on its target and ends it.
//
// The routine operations return a routine without starting it; the caller starts it on a
// component (normally this one, so that deactivating the element ends it). They keep weak
// references only, so a routine whose element or canvas group is destroyed simply ends.
class UiElement : public Component {
 public:
  Ref<Image> uiImage;
  Ref<Text> uiText;
  // Direction marker: its anchored position points where the element leaves to.
  Ref<RectTransform> vector;

  void Init();
  void Show();
  void Hide();

  // Fades the canvas group on this object from the full opposite of `alpha` (1 when `alpha`
  // < 0.5, else 0) over `delay` seconds and ends on exactly `alpha`. Without a canvas group it
  // does nothing. A `delay` of 0 or less applies `alpha` at once.
  Routine CanvasGroupAlpha(float alpha, float delay);
  // Deactivates this object one frame after `delay` seconds have passed.
  Routine DisableDelay(float delay);
  // Starts DisableDelay(delay) on this element (for scene controls).
  void DisableDelayUI(float delay);
  // Activates this object now and deactivates it one frame after `delay` seconds have passed
  // (an input-blocking overlay). Start it on a component that stays active.
  Routine FreezeInput(float delay);

  // For tests and tools: whether a slide is running.
  bool sliding() const { return action; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  // Unit direction of the marker's anchored position; (0, 0) without a marker or at its origin.
  Vector2 MarkerDirection() const;
  Routine DeactivateAfter(float delay, bool activateFirst);

  bool action = false;
  Vector3 currentPos;
  bool init = false;
  Ref<RectTransform> selfTransform;
  Vector3 startPosition;
  float startTimeHide = 0;
  Vector3 targetPos;
};

}  // namespace tarnel::game
