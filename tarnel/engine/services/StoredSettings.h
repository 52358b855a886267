#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnel {

// The game's view of the stored settings of the running engine (Engine::Current()). Keys are
// ASCII names; texts are stored as UTF-8. A key read as another type than it was stored with
// gives the default. Writes are committed at once; a failed write is logged by the settings
// service and the game goes on with the old stored value.
class StoredSettings {
 public:
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::u16string GetString(std::string_view key, std::u16string_view defaultValue = {});
  static void SetString(std::string_view key, std::u16string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
};

}  // namespace tarnel
