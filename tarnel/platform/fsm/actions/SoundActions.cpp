/*
 * Passes a state's sound and music requests to the AudioService. Bind checks the names and turns a
 * bad one into a binder error, while the volume is a parameter whose value is read only when the
 * state is entered. The three actions call Finish before they call the service, so none of them
 * waits for playback to end.
 */
#include <tarnel/platform/fsm/actions/SoundActions.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/audio/AudioService.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(PlaySound, Action);
TARNEL_DESCRIBE(
    PlaySound,
    "Plays the sound `sound` (assets/sounds/NAME.wav) once at `volume` (0..1); finishes.");
TARNEL_FIELDS(PlaySound, sound, volume);
TARNEL_CLASS(PlayMusic, Action);
TARNEL_DESCRIBE(PlayMusic,
                "Loops `music` as the game's music at `volume`; the same music already playing "
                "goes on; finishes.");
TARNEL_FIELDS(PlayMusic, music, volume);
TARNEL_CLASS(StopMusic, Action);
TARNEL_DESCRIBE(StopMusic, "Stops the music; finishes.");

namespace {

void BindName(Binder& b, const std::string& name, const char* field) {
  // An empty name is tested first so that it gets its own message and is not also reported as a
  // misspelt one.
  if (name.empty())
    b.Error(field, "no sound is named");
  else if (!AudioService::ValidName(name))
    b.Error(field, "\"" + name + "\" is not a sound's name (letters, digits, '_' and '-')");
}

}  // namespace

void PlaySound::Reset() {
  sound.clear();
  volume = 1.0f;
}

void PlaySound::Bind(Binder& b) {
  BindName(b, sound, "sound");
  b.Bind(volume, "volume");
}

void PlaySound::OnEnter() {
  Finish();
  engine().Service<AudioService>().PlaySound(sound, volume.Get());
}

void PlayMusic::Reset() {
  music.clear();
  volume = 1.0f;
}

void PlayMusic::Bind(Binder& b) {
  BindName(b, music, "music");
  b.Bind(volume, "volume");
}

void PlayMusic::OnEnter() {
  Finish();
  engine().Service<AudioService>().PlayMusic(music, volume.Get());
}

void StopMusic::OnEnter() {
  Finish();
  engine().Service<AudioService>().StopMusic();
}

}  // namespace tarnel::fsm
