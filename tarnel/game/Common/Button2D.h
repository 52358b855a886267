#pragma once

#include <memory>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class Image;
class Outline;
class RectTransform;
class Text;
struct Sprite;
}  // namespace tarnel

namespace tarnel::game {

// The look and motion of a menu button's label (its text, or its image when it has no text):
// it slides in and out with its screen (0.25 s of real time), otherwise drifts a tenth of the
// remaining way towards its target every frame, can be nudged along its marker (`Push`), and
// switches between a normal and a pressed look (sprite, alpha, glow outline, a scale-up that
// closes 20 % of the remaining difference every frame). It does not take touches itself.
//
// Every button that is shown, hidden or pushed needs its direction marker `vector`; a button
// without one logs a warning once and keeps its label where it is. With neither `uiImage` nor
// `uiText`, `uiRect` must be set in scene data; without any of them nothing moves.
class Button2D : public tarnel::Component {
 public:
  std::shared_ptr<tarnel::Sprite> normalSpr;
  float normalAlpha = 0.6f;
  std::shared_ptr<tarnel::Sprite> pressedSpr;
  float pressedAlpha = 1.0f;
  tarnel::Ref<tarnel::Image> uiImage;
  tarnel::Ref<tarnel::Text> uiText;
  tarnel::Ref<tarnel::Outline> uiTextGlow;
  tarnel::Ref<tarnel::RectTransform> uiRect;
  bool disableSwitchColors = false;
  tarnel::Ref<tarnel::RectTransform> vector;
  float scaleFactor = 1.2f;
  bool locked = false;

  // Enables Push nudges for every button.
  static inline bool playLocked = false;
  // Kept for scene data; nothing reads it.
  static inline tarnel::Color mainColor{0, 0, 0, 0};

  void Show();
  void Hide();
  // The normal look, or the pressed look when the button is locked.
  void SetState(bool pressed);
  void Locked(bool state);
  // Sets the class-wide playLocked; an instance operation so that scene controls can call it.
  void PlayLocked(bool state) { playLocked = state; }
  // Records the state; nudges 100 units towards the marker (or back) when playLocked allows.
  void Push(bool state);
  // As Push, whatever playLocked says, and without recording the state.
  void PushNow(bool state);
  // Class-wide, so scene data cannot call it by name.
  static void SetMainColor(tarnel::Color c) { mainColor = c; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void ResolveReferences();
  // unit(marker position - rest position), or (0, 0) (logged) without a marker.
  tarnel::Vector2 PushDirection();
  tarnel::Vector2 Unit(tarnel::Vector2 v) const;
  bool HasMarker();
  void Nudge(bool state);

  tarnel::Vector3 targetPos;
  float startTimeHide = 0;
  tarnel::Vector3 startScale;
  bool action = false;
  bool push = false;
  tarnel::Color oldColor{0, 0, 0, 0};
  tarnel::Vector3 maxScale;
  bool isInit = false;
  tarnel::Vector3 currentPos;
  tarnel::Vector3 startPosition;
  bool m_warnedNoMarker = false;
};

}  // namespace tarnel::game
