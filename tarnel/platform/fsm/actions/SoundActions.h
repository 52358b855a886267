#pragma once

#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Plays the sound `sound` (assets/sounds/NAME.wav) once at `volume` (0..1). Finishes on
// entry; a sound that cannot be read is logged by the audio service, and the machine goes on.
class PlaySound : public Action {
 public:
  PlaySound() { Reset(); }

  std::string sound;
  Param<float> volume;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
};

// Loops `music` as the game's music at `volume`; the same music already playing goes on.
// Finishes on entry.
class PlayMusic : public Action {
 public:
  PlayMusic() { Reset(); }

  std::string music;
  Param<float> volume;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
};

// Stops the music. Finishes on entry.
class StopMusic : public Action {
 public:
  void OnEnter() override;
};

}  // namespace tarnel::fsm
