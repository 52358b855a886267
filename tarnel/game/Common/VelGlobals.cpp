#include <tarnel/game/Common/VelGlobals.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/Common/MD5.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/PluginsExt/Globals.h>

namespace tarnel::game {

TARNEL_COMPONENT(VelGlobals, Component);
TARNEL_DESCRIBE(VelGlobals,
                "The player record shared by every menu, loaded from the stored settings once.");

void VelGlobals::Init() {
  if (s_initialised) return;
  // The addresses come from the build settings, which are read at first use rather than at
  // program start: a broken settings file then surfaces as an error the caller can report.
  const std::u16string& server = Globals::AD_SERVER();
  ShowUserStats = server + u"/score/showuserstats.php";
  AddUserStats = server + u"/score/adduserstats.php";
  s_initialised = true;
}

void VelGlobals::OnCreate() {
  Init();
  menu = GetComponent<Menu2D>();
  if (!isLoaded) {
    ch = Sys::Load();
    isLoaded = true;
  }
  // Launches are not counted: bRateChecked starts true and nothing clears it, so the rate
  // counters stay 0.
}

std::optional<std::u16string> VelGlobals::GetMD5Hash(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  return MD5::MD5Encode(MD5::MD5Sum(bytes));
}

std::u16string VelGlobals::Base64ToString(std::u16string_view text) {
  return Globals::Base64ToString(text);
}

std::u16string VelGlobals::StringToBase64(std::u16string_view text) {
  return Globals::StringToBase64(text);
}

}  // namespace tarnel::game
