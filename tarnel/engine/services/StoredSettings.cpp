#include <tarnel/engine/services/StoredSettings.h>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>

namespace tarnel {

namespace {
SettingsStore& Store() {
  return Engine::Current().Service<SettingsStore>();
}

// A write that failed is logged; the game carries on with the value it had.
void LogFailure(const Result<void>& written) {
  if (!written) Log::Error("Settings", "{}", written.error().message);
}
}  // namespace

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
  LogFailure(Store().SetInt(key, value));
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
  LogFailure(Store().SetFloat(key, value));
}

std::u16string StoredSettings::GetString(std::string_view key, std::u16string_view defaultValue) {
  auto value = Store().Get(key);
  if (value && std::holds_alternative<std::string>(*value))
    return ToUtf16(std::get<std::string>(*value));
  return std::u16string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::u16string_view value) {
  LogFailure(Store().SetString(key, ToUtf8(value)));
}

bool StoredSettings::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}

}  // namespace tarnel
