#include "app/play/PlaySession.h"

#include <tarnel/platform/ads/AdRandom.h>
#include <tarnel/platform/ads/SimulatedAdNetwork.h>
#include <tarnel/platform/ads/SimulatedAdSettings.h>
#include <tarnel/platform/fsm/MachineService.h>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/DataFolder.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/DeviceLanguage.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/platform/input/InputService.h>
#include "app/play/EmbeddedServer.h"
#include "app/play/GameScenes.h"

namespace tarnel::app {

namespace {
constexpr const char* kModule = "Play";
}

std::string PlaySession::LocaleOfLanguage(const std::string& language) {
  // The table codes of the two Chinese scripts are not locale names.
  if (language == "zh") return "zh_CN";
  if (language == "zh_tw") return "zh_TW";
  return language;
}

std::string PlaySession::NormalizedServerUrl(std::string url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return {};
  const size_t host = url.find("://") + 3;
  while (url.size() > host && url.ends_with('/')) url.pop_back();
  // Scheme and host only: the game appends its own paths, and a blank or control character
  // would end up inside every request line.
  if (url.size() == host || url.find('/', host) != std::string::npos) return {};
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) return {};
  return url;
}

PlaySession::PlaySession(const PlayOptions& options)
    : m_options(options),
      m_dataFolder(options.dataFolder.empty() ? DefaultDataFolder() : options.dataFolder) {
  tarnel::game::Globals::Init();
  const std::string configured =
      ToUtf8(tarnel::game::Globals::Base64ToString(tarnel::game::Globals::CONSTANTS));
  if (!options.serverUrl.empty()) {
    UseServer(NormalizedServerUrl(options.serverUrl));
    return;
  }
  m_server = EmbeddedServer::Start({.dataFolder = m_dataFolder,
                                    .assetsFolder = DefaultAssetsFolder(),
                                    .configuredAddress = configured,
                                    .postSalt = tarnel::BuildSettings::Current().postSalt});
  if (m_server) {
    UseServer(m_server->address());
  } else {
    Log::Warning(kModule, "playing offline: the game keeps the server address {}", configured);
    m_serverAddress = configured;
  }
}

PlaySession::~PlaySession() = default;

void PlaySession::UseServer(const std::string& address) {
  const std::u16string configured =
      tarnel::game::Globals::Base64ToString(tarnel::game::Globals::CONSTANTS);
  const std::u16string replacement = ToUtf16(address);
  tarnel::game::Globals::OverrideServer(replacement);
  // The catalogue is served by the same server; its addresses follow it.
  tarnel::game::MoreGameChecker::Init();
  for (std::u16string* url :
       {&tarnel::game::MoreGameChecker::appleUrl, &tarnel::game::MoreGameChecker::appleMd5Url})
    if (!configured.empty() && url->starts_with(configured))
      *url = replacement + url->substr(configured.size());
  m_serverAddress = address;
  Log::Info(kModule, "server: {}", address);
}

EngineOptions PlaySession::engineOptions() const {
  EngineOptions options;
  options.dataFolder = m_dataFolder;
  options.screenWidth = m_options.width;
  options.screenHeight = m_options.height;
  return options;
}

int PlaySession::Begin(Engine& engine) {
  // Drawn and fed from the first frame: the hosts present and capture the framebuffer and
  // route the pointer and keys into these.
  engine.Service<UiService>();
  engine.Service<InputService>();
  if (!m_options.language.empty())
    if (Result<void> stored = engine.Service<SettingsStore>().SetString(
            DeviceLanguageService::kSettingKey, LocaleOfLanguage(m_options.language));
        !stored)
      Log::Error(kModule, "the language '{}' could not be stored: {}", m_options.language,
                 stored.error().message);
  const std::optional<uint32_t> seed = m_options.seed       ? m_options.seed
                                       : m_options.headless ? std::optional<uint32_t>(1)
                                                            : std::nullopt;
  if (seed) {
    engine.Service<fsm::MachineService>().Seed(*seed);
    engine.Service<AdRandom>().Seed(*seed);
  }
  if (m_options.headless || !m_options.adSettings.empty()) {
    SimulatedAdSettings settings = LoadSimulatedAdSettings(engine.dataFolder());
    // A script cannot tap an ad (ads are not scene objects): headless, full-screen ads close by
    // themselves a second after they may be closed, unless the settings say otherwise.
    if (m_options.headless && settings.autoCloseSeconds < 0) settings.autoCloseSeconds = 1;
    for (const std::string& setting : m_options.adSettings)
      if (Result<void> applied = ApplySimulatedAdSettingOverride(settings, setting); !applied)
        Log::Error(kModule, "ad setting '{}': {}", setting, applied.error().message);
    if (seed) settings.seed = *seed;
    engine.Provide<AdNetwork>(std::make_shared<SimulatedAdNetwork>(engine, settings));
  }
  // Nothing unattended opens a browser: a headless session's links are only logged.
  if (m_options.headless) engine.Service<Application>().SetDesktopOpening(false);
  const int count = RegisterGameScenes(engine);
  if (count > 0) engine.LoadScene(0);
  return count;
}

}  // namespace tarnel::app
