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
class Button2D : public Component {
 public:
  std::shared_ptr<Sprite> normalSpr;
  float normalAlpha = 0.6f;
  std::shared_ptr<Sprite> pressedSpr;
  float pressedAlpha = 1.0f;
  Ref<Image> uiImage;
  Ref<Text> uiText;
  Ref<Outline> uiTextGlow;
  Ref<RectTransform> uiRect;
  bool disableSwitchColors = false;
  Ref<RectTransform> vector;
  float scaleFactor = 1.2f;
  bool locked = false;

  // Enables Push nudges for every button.
  static inline bool playLocked = false;
  // Kept for scene data; nothing reads it.
  static inline Color mainColor{0, 0, 0, 0};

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
  static void SetMainColor(Color c) { mainColor = c; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void ResolveReferences();
  // unit(marker position - rest position), or (0, 0) (logged) without a marker.
  Vector2 PushDirection();
  Vector2 Unit(Vector2 v) const;
  bool HasMarker();
  void Nudge(bool state);

  Vector3 targetPos;
  float startTimeHide = 0;
  Vector3 startScale;
  bool action = false;
  bool push = false;
  Color oldColor{0, 0, 0, 0};
  Vector3 maxScale;
  bool isInit = false;
  Vector3 currentPos;
  Vector3 startPosition;
  bool m_warnedNoMarker = false;
};

}  // namespace tarnel::game
