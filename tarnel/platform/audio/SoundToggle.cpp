/*
 * Keeps a toggle and the AudioService's sound switch in step. OnStart shows the stored state and
 * then subscribes, so flips reach SetSoundOn through the listener. Updates in the other direction
 * use the setter without notification, so they do not come back as flips.
 */
#include <tarnel/platform/audio/SoundToggle.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Toggle.h>
#include <tarnel/platform/audio/AudioService.h>

namespace tarnel {

TARNEL_COMPONENT(SoundToggle, Component);
TARNEL_DESCRIBE(SoundToggle,
                "Shows the stored sound switch in `toggle` (else the toggle on its object); "
                "flipping the toggle switches the sound and stores it.");
TARNEL_FIELDS(SoundToggle, toggle);

Toggle* SoundToggle::Target() const {
  return toggle ? toggle.get() : GetComponent<Toggle>();
}

void SoundToggle::OnStart() {
  Toggle* target = Target();
  if (!target) {
    Log::Error("Audio", "the sound toggle on '{}' has no toggle", sceneObject()->name());
    return;
  }
  target->SetIsOnWithoutNotify(sceneObject()->engine().Service<AudioService>().soundOn());
  // The toggle may sit on another object and outlive this component, so the listener holds a Ref
  // and tests it before use.
  Ref<SoundToggle> self(this);
  target->onValueChanged.AddListener([self](bool on) {
    if (!self) return;
    if (Result<void> stored = self->sceneObject()->engine().Service<AudioService>().SetSoundOn(on);
        !stored)
      Log::Error("Audio", "the sound switch could not be stored: {}", stored.error().message);
  });
  m_listening = true;
}

void SoundToggle::OnActivate() {
  // False until OnStart has found a toggle and subscribed to it.
  if (!m_listening) return;
  if (Toggle* target = Target())
    target->SetIsOnWithoutNotify(sceneObject()->engine().Service<AudioService>().soundOn());
}

}  // namespace tarnel
