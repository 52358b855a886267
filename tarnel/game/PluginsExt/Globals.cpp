/*
 * Supplies the application's identifiers, store link and ad server address, along with helpers for
 * Base64 text, the data folder and the screen's shape. Init copies the build settings once.
 * AD_SERVER runs Init itself, because it decodes CONSTANTS, and then keeps the decoded address.
 */
#include <tarnel/game/PluginsExt/Globals.h>

#include <algorithm>
#include <filesystem>

#include <tarnel/base/Base64.h>
#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Device.h>
#include <tarnel/game/Common/Sys.h>

namespace tarnel::game {

namespace {

// Removes only space characters, not tabs or line breaks; a text of nothing but spaces becomes
// empty.
std::u16string Trimmed(std::u16string_view text) {
  size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

float ScreenAspect() {
  Engine& engine = Engine::Current();
  // Both sizes are converted before dividing; as integers, 1080 / 1920 would give 0 instead of
  // 0.5625.
  return static_cast<float>(engine.screenHeight()) / static_cast<float>(engine.screenWidth());
}

}  // namespace

void Globals::Init() {
  if (s_initialised) return;
  const BuildSettings& settings = BuildSettings::Current();
  fbID = ToUtf16(settings.fbID);
  APPLE_ID = ToUtf16(settings.APPLE_ID);
  BundleId = ToUtf16(settings.BundleId);
  CONSTANTS = ToUtf16(settings.CONSTANTS);
  // The configured identifier carries a leading blank; in a link it would break the address.
  APP_URL = u"https://play.google.com/store/apps/details?id=" + Trimmed(BundleId);
  s_initialised = true;
}

const std::u16string& Globals::AD_SERVER() {
  Init();
  // A failed decoding is stored too, as an empty text, so it is neither retried nor logged again.
  if (!__AD_SERVER) __AD_SERVER = Base64ToString(CONSTANTS);
  return *__AD_SERVER;
}

std::u16string Globals::Base64ToString(std::u16string_view text) {
  std::optional<std::string> bytes;
  // Narrowing to char would turn some other characters into valid letters, for example U+0141 into
  // "A", so text outside ASCII is refused before decoding.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0x7F; })) {
    std::string letters(text.begin(), text.end());
    bytes = DecodeBase64(letters);
  }
  if (!bytes) {
    Log::Warning("Globals", "not a standard Base64 text: \"{}\"", ToUtf8(text));
    return {};
  }
  return ToUtf16(*bytes);
}

std::u16string Globals::StringToBase64(std::u16string_view text) {
  // Goes through UTF-8, the form Base64ToString expects of the decoded bytes, so the two undo each
  // other.
  return ToUtf16(EncodeBase64(ToUtf8(text)));
}

void Globals::InitLine(std::string_view name, std::u16string_view value, int32_t type) {
  Sys::InitLine(name, value, type);
}

std::u16string Globals::GetLocalDataPath() {
  Engine& engine = Engine::Current();
  // Every player keeps the folder inside its own per-user data folder; a path that climbs
  // out of it would put the files next to other programs' data.
  std::string folder = engine.dataFolder().generic_string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The path ends in a slash, so a file name can be appended directly.
  folder += Device::PlatformKind() == Platform::WindowsPhone ? "/Documents/" : "/app.data/";
  std::error_code error;
  // The error_code form reports failure without throwing, and a folder that already exists is no
  // error. On failure the path is still returned, so later file access may fail.
  std::filesystem::create_directories(folder, error);
  if (error) Log::Error("Globals", "cannot create the folder {}: {}", folder, error.message());
  return ToUtf16(folder);
}

// These three tests look only at height over width and suit a landscape screen: 2048 by 1536 gives
// 0.75 and passes here.
bool Globals::isIPad() {
  return ScreenAspect() >= 0.748634f;
}

// True for screens wider than about 2.16 to 1: 2436 by 1125 gives 0.4618 and passes, 1920 by 1080
// does not.
bool Globals::isiPhone8() {
  return ScreenAspect() < 0.4628226f;
}

// 1920 by 1080 gives 0.5625 and passes. Whatever passes isiPhone8 passes here too, so code telling
// them apart must ask isiPhone8 first.
bool Globals::isiPhone5() {
  return ScreenAspect() < 0.5635f;
}

}  // namespace tarnel::game
