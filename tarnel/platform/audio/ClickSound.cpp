/*
 * Plays a sound for clicks within one branch of the scene tree. While active, the component
 * listens to the UI service's controlClicked event, and Clicked picks out the controls of its own
 * branch. The token is 0 while it is not listening.
 */
#include <tarnel/platform/audio/ClickSound.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Control.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/platform/audio/AudioService.h>

namespace tarnel {

TARNEL_COMPONENT(ClickSound, Component);
TARNEL_DESCRIBE(ClickSound,
                "Plays `sound` at `volume` whenever a button or toggle on this object or below it "
                "takes a click.");
TARNEL_FIELDS(ClickSound, sound, volume);

void ClickSound::OnActivate() {
  m_listening = sceneObject()->engine().Service<UiService>().controlClicked.Add(
      [this](Control& control) { Clicked(control); });
}

void ClickSound::OnDeactivate() {
  if (m_listening == 0) return;
  // Looked up by FindService because the UI service may be absent by now.
  if (UiService* ui = sceneObject()->engine().FindService<UiService>())
    ui->controlClicked.Remove(m_listening);
  m_listening = 0;
}

void ClickSound::Clicked(Control& control) {
  // Starts at the control's own object, so a control beside this component counts too.
  for (const SceneObject* o = control.sceneObject(); o; o = o->parent())
    if (o == sceneObject()) {
      sceneObject()->engine().Service<AudioService>().PlaySound(sound, volume);
      return;
    }
}

}  // namespace tarnel
