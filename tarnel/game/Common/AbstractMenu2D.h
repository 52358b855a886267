#pragma once

#include <cstdint>
#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel {
class RectTransform;
}

namespace tarnel::game {

class UiElement;

// Base of a menu controller: a menu state number, the screen transitions and the click
// throttle. A screen is an object with a UiElement and a canvas group whose direct children
// are UiElements or Button2Ds. For 0.3 s of real time after every screen change (and after
// start-up) IsClickable() is false, so a tap that lands during a transition does nothing.
//
// ShowScreen and HideScreen first stop every routine on the screen, so a hide's pending fade
// or deactivation never fires after the screen was shown again. Both take 0.25 s.
class AbstractMenu2D : public Component {
 public:
  // Corner of the screen an anchored position is measured from.
  enum class EAncher { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3, Center = 4 };

  int32_t menuState = 0;

  ~AbstractMenu2D() override = 0;

  // The click throttle, run as the frame step; a concrete menu may replace it (and call this
  // one).
  virtual void Update();

 protected:
  void OnFrame() override { Update(); }

 public:
  void SetMenuState(int32_t state) { menuState = state; }
  // Nothing for a null screen.
  void ShowScreen(UiElement* scr);
  void HideScreen(UiElement* scr);
  bool IsClickable() const { return clickable; }

  void Quit();
  void MoreGame();
  void RateGame();

  // A UI rectangle in screen pixels (origin bottom left): the layout is scaled by the screen
  // width over 720 (portrait) or 1280 (landscape) units, the anchored position taken as the
  // rectangle's centre relative to `ancher`. With TopLeft and `includeEdge` the rectangle is
  // stretched to the left and top edges of the screen.
  static Rect CalScreenArea(const RectTransform& btn, EAncher ancher, bool isLandScape,
                            bool includeEdge);

 protected:
  // Loads `levelname`, or the scene with build index `levelIndex` when the name is empty, one
  // frame after it was started.
  Routine LoadLevel(std::string levelname, int32_t levelIndex);

 private:
  float clickableTimer = 0;
  bool clickable = false;
};

}  // namespace tarnel::game
