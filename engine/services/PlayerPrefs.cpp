/*
 * Passes typed reads and writes of preferences to the current engine's settings service,
 * converting strings between UTF-16 at this interface and UTF-8 in the store. No state is kept
 * here, so a call needs a current engine.
 */
#include "engine/services/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "engine/services/Settings.h"

namespace tarnel {

namespace {
// Looked up anew at each call, so no reference is held from one engine to the next.
Settings& Store() {
  return Engine::Current().Service<Settings>();
}
}  // namespace

// The settings service has logged a failed write; the game carries on either way.
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  (void)Store().SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  (void)Store().SetFloat(key, value);
}

std::u16string PlayerPrefs::GetString(std::string_view key, std::u16string_view defaultValue) {
  auto value = Store().Get(key);
  // A missing key and a value stored as another type both give the default; a number is not turned
  // into text.
  if (value && std::holds_alternative<std::string>(*value))
    return ToUtf16(std::get<std::string>(*value));
  return std::u16string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::u16string_view value) {
  (void)Store().SetString(key, ToUtf8(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}

}  // namespace tarnel
