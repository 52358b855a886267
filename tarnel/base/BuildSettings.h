#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnel {

// The settings of a build: salts, phrases, identifiers and the server address. They come from a
// JSON file (config/tarnel.json in development; $TARNEL_CONFIG overrides it) that the reference
// server reads too, so that the game and its server always agree. Nothing secret is compiled in.
//
// A program loads them once, at start-up, before its first frame (LoadAtStartUp), so that a
// broken file is an error the program reports and exits on, never one thrown from inside a
// frame; what runs later reads them through Current().
struct BuildSettings {
  std::string nameSalt;         // 19 printable ASCII characters
  std::string bestScoreSalt;    // 55
  std::string postedScoreSalt;  // 55
  std::string checksumPhrase;   // 10
  std::string postSalt;         // 46, shared with the score server
  std::string CONSTANTS;        // server base address as standard Base64
  std::string fbID;
  std::string APPLE_ID;
  std::string BundleId;                  // stored with one leading blank
  std::string developerName = "Tarnel";  // publisher name on the store (optional)
  // Cross-promotion catalogue and its version text; empty (the default) offers no games.
  std::string appleUrl;
  std::string appleMd5Url;
  uint8_t adDecodeKey = 0;
  // Scrambled ad identifiers by field name of AdConf: appId, adBarUnitId, adInterstitialUnitId,
  // adRewardVideoUnitId (38 bytes each), gameId (7 bytes).
  std::map<std::string, std::vector<uint8_t>> adIds;

  // Reads and checks a settings file. Throws BuildSettingsError naming the file and the field
  // when the file is missing, is not JSON, or a value is absent or has the wrong length.
  static BuildSettings LoadFile(const std::filesystem::path& path);

  // $TARNEL_CONFIG when set, else the development file of the source tree or the installed one.
  static std::filesystem::path DefaultPath();

  // Loads DefaultPath() and makes it the process's settings. Called once by a program's main
  // before anything runs; throws BuildSettingsError as LoadFile does.
  static const BuildSettings& LoadAtStartUp();
  // Makes `settings` the process's settings (a host or test that loads another file). Not
  // thread-safe: a program calls it before it starts any thread that reads the settings.
  static const BuildSettings& Install(BuildSettings settings);
  static bool Loaded();

  // The process's build settings. Reading them before a program loaded them is a programming
  // error: it names itself on standard error and aborts.
  static const BuildSettings& Current();
};

class BuildSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarnel
