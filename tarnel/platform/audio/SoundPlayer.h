#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>

namespace tarnel {

// The audio service for scene bindings: a button's onClick can call
// `{"target": "Menu", "component": "SoundPlayer", "operation": "PlaySound", "argument": "tap"}`.
// Every sound plays at `volume`.
class SoundPlayer : public Component {
 public:
  float volume = 1;

  void PlaySound(const std::string& name);
  void PlayMusic(const std::string& name);
  void StopMusic();
};

}  // namespace tarnel
