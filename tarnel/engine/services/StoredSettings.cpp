#include <tarnel/engine/services/StoredSettings.h>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>

namespace tarnel {

namespace {
SettingsStore& Store() {
  return Engine::Current().Service<SettingsStore>();
}
}  // namespace

// The settings service has logged a failed write; the game carries on either way.
int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
  (void)Store().SetInt(key, value);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
  (void)Store().SetFloat(key, value);
}

std::u16string StoredSettings::GetString(std::string_view key, std::u16string_view defaultValue) {
  auto value = Store().Get(key);
  if (value && std::holds_alternative<std::string>(*value))
    return ToUtf16(std::get<std::string>(*value));
  return std::u16string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::u16string_view value) {
  (void)Store().SetString(key, ToUtf8(value));
}

bool StoredSettings::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}

}  // namespace tarnel
