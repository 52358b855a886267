#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tarnel/engine/core/Engine.h>

namespace tarnel::app {

class EmbeddedServer;

// What `tarnel play` was asked for.
struct PlayOptions {
  bool headless = false;
  std::string scriptFile;     // headless: the script to play
  std::string captureFolder;  // headless: where captures go (default <data>/captures)
  int64_t frames = 0;         // headless: frames to run (0: the script's length, or 10 s)
  double fps = 60;            // headless: frames per second of the virtual clock
  std::string serverUrl;      // another server instead of the embedded one
  int width = 720;
  int height = 1280;
  std::filesystem::path dataFolder;  // empty: the default data folder
  // A language code or locale name, stored as the player's language choice before the first
  // scene loads (as the language menu stores it); empty: the choice already stored, else the
  // device's.
  std::string language;
  // Seed of the game's random rolls (machines' random actions, the ad gate): the same seed
  // plays the same session. Headless runs default to 1, windows to the clock.
  std::optional<uint32_t> seed;
  // Overrides of the simulated ad network's settings ("interstitial.fillRate=0"), applied over
  // <data>/ads.json. Headless, full-screen ads close by themselves (autoCloseSeconds=1) unless
  // the settings say otherwise.
  std::vector<std::string> adSettings;
  // Reload the scene files and text tables when they change on disk (app/play/HotReload.h).
  // Headless, frames then follow the real clock, and without a script or a frame count the
  // session runs until the game quits.
  bool watch = false;
};

// What both hosts share: the server the game talks to and the scenes it runs.
//
// Made before the engine: it starts the embedded server (unless a server address was given)
// and points the game's server addresses at the server in use, before the game reads them.
// A server that cannot start leaves the build settings' address in place: the game then runs
// offline and shows its failure texts. Destroy the engine before the session, so that the
// engine's connections close before the server stops.
class PlaySession {
 public:
  explicit PlaySession(const PlayOptions& options);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  EngineOptions engineOptions() const;
  const std::filesystem::path& dataFolder() const { return m_dataFolder; }
  // The base address the game uses ("http://127.0.0.1:PORT").
  const std::string& serverAddress() const { return m_serverAddress; }
  EmbeddedServer* embeddedServer() { return m_server.get(); }

  // Registers the scenes (the build list of the assets, else the host's own scene) and loads
  // the first. Returns how many scenes there are.
  int Begin(Engine& engine);

  // The address as the game writes it: scheme and host, no trailing slash. Empty when `url` is
  // not an http or https address.
  static std::string NormalizedServerUrl(std::string url);
  // The locale name that picks the table of a language code (en zh zh_tw jp ko fr ru de ar, or
  // the pseudo-languages xa and xr); other names are passed on as they are.
  static std::string LocaleOfLanguage(const std::string& language);

 private:
  void UseServer(const std::string& address);

  PlayOptions m_options;
  std::filesystem::path m_dataFolder;
  std::unique_ptr<EmbeddedServer> m_server;
  std::string m_serverAddress;
};

}  // namespace tarnel::app
