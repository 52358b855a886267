#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Event.h>

namespace tarnel {

class Control;

// Plays `sound` at `volume` whenever a control (a button, a toggle) on this object or below it
// takes a click, so that a screen's buttons sound alike without a binding on each. Put it on a
// canvas.
class ClickSound : public Component {
 public:
  std::string sound = "tap";
  float volume = 1;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Clicked(Control& control);
  Event<Control&>::Token m_listening = 0;
};

}  // namespace tarnel
