#include "game/PluginsExt/Globals.h"

#include <openssl/evp.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/services/Device.h"
#include "game/Common/BuildSettings.h"
#include "game/Common/Sys.h"

namespace {

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Strict standard Base64: whole quadruples, padding only at the end. EVP_DecodeBlock alone
// would accept a missing padding quadruple and count padding as decoded zero bytes.
std::optional<std::string> DecodeBase64(std::u16string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (char16_t c : text) {
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
    if (c > 0x7F) return std::nullopt;
    letters += static_cast<char>(c);
  }
  if (letters.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < 2 && padding < letters.size() && letters[letters.size() - 1 - padding] == '=')
    ++padding;
  for (size_t i = 0; i + padding < letters.size(); ++i)
    if (!IsBase64Letter(letters[i])) return std::nullopt;
  if (letters.empty()) return std::string();

  std::string bytes(letters.size() / 4 * 3, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                               reinterpret_cast<const unsigned char*>(letters.data()),
                               static_cast<int>(letters.size()));
  if (length < 0 || static_cast<size_t>(length) < padding) return std::nullopt;
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

std::u16string Trimmed(std::u16string_view text) {
  size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

float ScreenAspect() {
  tarnel::Engine& engine = tarnel::Engine::Current();
  return static_cast<float>(engine.screenHeight()) / static_cast<float>(engine.screenWidth());
}

}  // namespace

void Globals::Init() {
  if (s_initialised) return;
  const BuildSettings& settings = BuildSettings::Current();
  fbID = tarnel::ToUtf16(settings.fbID);
  APPLE_ID = tarnel::ToUtf16(settings.APPLE_ID);
  BundleId = tarnel::ToUtf16(settings.BundleId);
  CONSTANTS = tarnel::ToUtf16(settings.CONSTANTS);
  // The configured identifier carries a leading blank; in a link it would break the address.
  APP_URL = u"https://play.google.com/store/apps/details?id=" + Trimmed(BundleId);
  s_initialised = true;
}

const std::u16string& Globals::AD_SERVER() {
  Init();
  if (!__AD_SERVER) __AD_SERVER = Base64ToString(CONSTANTS);
  return *__AD_SERVER;
}

std::u16string Globals::Base64ToString(std::u16string_view text) {
  std::optional<std::string> bytes = DecodeBase64(text);
  if (!bytes) {
    tarnel::Log::Warning("Globals", "not a standard Base64 text: \"{}\"", tarnel::ToUtf8(text));
    return {};
  }
  return tarnel::ToUtf16(*bytes);
}

std::u16string Globals::StringToBase64(std::u16string_view text) {
  std::string bytes = tarnel::ToUtf8(text);
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                               reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(length));
  return tarnel::ToUtf16(out);
}

void Globals::InitLine(std::string_view name, std::u16string_view value, int32_t type) {
  Sys::InitLine(name, value, type);
}

std::u16string Globals::GetLocalDataPath() {
  tarnel::Engine& engine = tarnel::Engine::Current();
  // Every player keeps the folder inside its own per-user data folder; a path that climbs
  // out of it would put the files next to other programs' data.
  std::string folder = engine.dataFolder().generic_string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += tarnel::Device::PlatformKind() == tarnel::Platform::WindowsPhone ? "/Documents/"
                                                                             : "/app.data/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    tarnel::Log::Error("Globals", "cannot create the folder {}: {}", folder, error.message());
  return tarnel::ToUtf16(folder);
}

bool Globals::isIPad() {
  return ScreenAspect() >= 0.748634f;
}

bool Globals::isiPhone8() {
  return ScreenAspect() < 0.4628226f;
}

bool Globals::isiPhone5() {
  return ScreenAspect() < 0.5635f;
}
