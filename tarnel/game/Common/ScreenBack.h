#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/UiEvent.h>

namespace tarnel {
class Button;
class SceneObject;
}  // namespace tarnel

namespace tarnel::game {

// What the back key means on the screen it sits on. Every screen of a menu carries one (the
// main screen too, where back asks whether to quit), and so do the panels that cover a screen
// without being one (the keyboard, the upload window); BackKey sends the key to the open one
// drawn on top.
//
// Back clicks `button`, the screen's own back or cancel button, when that is set: back then
// does exactly what a tap on it does, and nothing while it is hidden or not interactable (an
// upload still under way has no button to close it). Without a button back raises `onBack`.
//
// A screen is open while it is active and not on its way out: performing a back that
// `closes` it, or a menu hiding it (MarkClosing), starts its way out; activating or showing
// it again ends that, so a second press during a 0.25 s slide goes to the screen beneath.
class ScreenBack : public Component {
 public:
  Ref<Button> button;
  UiEvent<> onBack;
  // Whether back takes this screen away. The main screen stays under its quit confirmation.
  bool closes = true;

  bool isOpen() const;
  void MarkClosing() { m_closing = true; }
  void MarkOpen() { m_closing = false; }

  // Performs this screen's back. False when there was nothing to do (a button that is
  // hidden or not interactable); the key is spent on this screen either way.
  bool Back();

  // The open screen drawn last (in tree order, which is drawing order) at or under `root`,
  // or nullptr.
  static ScreenBack* Top(const SceneObject& root);

 protected:
  void OnActivate() override { m_closing = false; }

 private:
  bool m_closing = false;
};

}  // namespace tarnel::game
