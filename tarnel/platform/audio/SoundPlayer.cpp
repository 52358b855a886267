/*
 * Forwards operations called by name from scene bindings to the engine's AudioService, which is
 * looked up on each call, so the component itself tracks no playing sound.
 */
#include <tarnel/platform/audio/SoundPlayer.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/audio/AudioService.h>

namespace tarnel {

TARNEL_COMPONENT(SoundPlayer, Component);
TARNEL_DESCRIBE(SoundPlayer,
                "The audio service for bindings: plays effects and the music by name at `volume`.");
TARNEL_FIELDS(SoundPlayer, volume);
TARNEL_OPERATIONS(SoundPlayer, PlaySound, PlayMusic, StopMusic);

void SoundPlayer::PlaySound(const std::string& name) {
  sceneObject()->engine().Service<AudioService>().PlaySound(name, volume);
}

void SoundPlayer::PlayMusic(const std::string& name) {
  sceneObject()->engine().Service<AudioService>().PlayMusic(name, volume);
}

// Needs no name: the request goes to the engine's service, whichever component started the music.
void SoundPlayer::StopMusic() {
  sceneObject()->engine().Service<AudioService>().StopMusic();
}

}  // namespace tarnel
