#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/services/SettingsStore.h>

namespace tarnel {

// The game's view of the stored settings of the running engine (Engine::Current()). Keys are
// ASCII names; texts are stored as UTF-8. A key read as another type than it was stored with
// gives the default. Writes are committed at once. A write the store refuses (a full disk) is
// logged once and kept in memory by the SettingsBacklog: reads give the value written, and it
// is written again from the frame loop until the store takes it. A float that is not a number
// is refused outright.
class StoredSettings {
 public:
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::u16string GetString(std::string_view key, std::u16string_view defaultValue = {});
  static void SetString(std::string_view key, std::u16string_view value);
  // Stores every entry (texts in UTF-8) in one transaction: a save of several keys that belong
  // together (a value and its tamper hash) is never half written.
  static void SetTogether(std::vector<SettingEntry> entries);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
};

}  // namespace tarnel
