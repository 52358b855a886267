#pragma once

#include <memory>

#include <tarnel/game/PluginsExt/EncryptBytes.h>

namespace tarnel::game {

// The ad identifiers of the build, kept scrambled until asked for (RawValue). One instance,
// made on first access from the build settings' adIds (loaded at start-up). Nothing in the game
// reads them: the ads mediation layer takes its identifiers from its own settings.
class AdConf {
 public:
  static AdConf& Instance();

  EncryptBytes appId;                 // 38 bytes
  EncryptBytes adBarUnitId;           // 38 bytes
  EncryptBytes adInterstitialUnitId;  // 38 bytes
  EncryptBytes adRewardVideoUnitId;   // 38 bytes
  EncryptBytes gameId;                // 7 bytes

 private:
  AdConf();
  static inline std::unique_ptr<AdConf> _Instance;
};

}  // namespace tarnel::game
