/*
 * Turns static, typed calls into reads and writes on the current engine's SettingsBacklog. Setters
 * wrap their value in a SettingEntry and end in one Write over a list, where a failed Result
 * becomes a log line, so callers get no error back. Getters fetch a variant and unwrap it only if
 * it holds the type asked for.
 */
#include <tarnel/engine/services/StoredSettings.h>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsBacklog.h>
#include <tarnel/engine/services/SettingsStore.h>

#include <cmath>
#include <variant>

namespace tarnel {

namespace {
// Looked up on each call, so no reference is held here across a change of engine.
SettingsBacklog& Store() {
  return Engine::Current().Service<SettingsBacklog>();
}

// A write that failed is logged once; the game carries on with the value it wrote, which the
// backlog keeps and writes again later.
void Write(std::vector<SettingEntry> entries) {
  if (Result<void> written = Store().Write(std::move(entries)); !written)
    Log::Error("Settings", "{}", written.error().message);
}

void Write(std::string_view key, SettingValue value) {
  std::vector<SettingEntry> entries;
  entries.push_back({std::string(key), std::move(value)});
  Write(std::move(entries));
}

template <typename T>
T Read(std::string_view key, T defaultValue) {
  auto value = Store().Get(key);
  // Types are not converted: a key holding the integer 3, read as a float, gives defaultValue, not
  // 3.0.
  if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
  return defaultValue;
}
}  // namespace

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) {
  return Read<int32_t>(key, defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
  // The index picks the variant's alternative and must match SettingType's order, because
  // SettingEntry::type() casts it.
  Write(key, SettingValue(std::in_place_index<0>, value));
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
  return Read<float>(key, defaultValue);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
  // A value that cannot be stored at all is refused, not kept for later.
  if (std::isnan(value)) {
    Log::Error("Settings", "cannot store \"{}\": not a number", key);
    return;
  }
  Write(key, SettingValue(std::in_place_index<1>, value));
}

std::u16string StoredSettings::GetString(std::string_view key, std::u16string_view defaultValue) {
  auto value = Store().Get(key);
  if (value && std::holds_alternative<std::string>(*value))
    return ToUtf16(std::get<std::string>(*value));
  return std::u16string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::u16string_view value) {
  Write(key, SettingValue(std::in_place_index<2>, ToUtf8(value)));
}

void StoredSettings::SetTogether(std::vector<SettingEntry> entries) {
  // Checked before anything is written: with a = 1 and b = NaN, a is not stored either.
  for (const SettingEntry& entry : entries) {
    if (const float* f = std::get_if<float>(&entry.value); f && std::isnan(*f)) {
      Log::Error("Settings", "cannot store \"{}\": not a number", entry.key);
      return;
    }
  }
  Write(std::move(entries));
}

// Takes no type, so a key can be present while GetInt still returns its default.
bool StoredSettings::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}

}  // namespace tarnel
