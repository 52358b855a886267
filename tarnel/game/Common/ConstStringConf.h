#pragma once

#include <memory>

#include <tarnel/game/PluginsExt/EncryptBytes.h>

namespace tarnel::game {

// Scrambled constants of the localisation layer, made on first use. `sample` is kept for
// scene data and tools; the game itself reads none of them.
class ConstStringConf {
 public:
  static ConstStringConf& Instance();

  EncryptBytes sample;

 private:
  ConstStringConf();
  static std::unique_ptr<ConstStringConf> _Instance;
};

}  // namespace tarnel::game
