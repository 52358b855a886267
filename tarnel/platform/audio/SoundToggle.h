#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {

class Toggle;

// Mirrors the stored sound switch in a toggle (`toggle`, else the one on this object): the
// toggle shows it when the component starts and each time it becomes live, and flipping the
// toggle switches the sound at once and stores the choice.
class SoundToggle : public Component {
 public:
  Ref<Toggle> toggle;

 protected:
  void OnStart() override;
  void OnActivate() override;

 private:
  Toggle* Target() const;
  bool m_listening = false;
};

}  // namespace tarnel
