#pragma once

#include <optional>
#include <string>

#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>

namespace tarnel::game {

// The device facts the game asks the platform for.
class PluginScript {
 public:
  // The device identifier once asked for; unset before.
  static inline std::optional<std::u16string> uuid;

  // The running engine's device identifier, read once per process and kept in `uuid`. A device
  // that reports none gives "uuid", so that score posts always carry a device value.
  static const std::u16string& GetUUID();

  // The running engine's system language as a table language (see PluginScriptLanguage.cpp);
  // every language without a table is en.
  static GTXTStorageLoc::ELanguage GetLanguage();
};

}  // namespace tarnel::game
