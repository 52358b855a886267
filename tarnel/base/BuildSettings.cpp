/*
 * Turns the JSON settings file into a checked BuildSettings value and keeps one such value for the
 * whole process. LoadFile works through the fields in order and throws at the first bad one, so a
 * partly filled value never reaches a caller. LoadAtStartUp joins the steps: DefaultPath picks the
 * file, LoadFile reads it and Install stores the result, which Current then hands out by
 * reference.
 */
#include <tarnel/base/BuildSettings.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <tarnel/base/DataFolder.h>

namespace tarnel {

namespace {

// A `length` of 0 accepts a text of any length, even an empty one, and skips the check for
// printable characters as well.
std::string RequireText(const nlohmann::json& json, const std::filesystem::path& path,
                        const char* field, size_t length = 0) {
  auto it = json.find(field);
  if (it == json.end() || !it->is_string())
    throw BuildSettingsError(path.string() + ": \"" + field + "\" is missing or not a text");
  std::string value = it->get<std::string>();
  if (length != 0) {
    if (value.size() != length)
      throw BuildSettingsError(path.string() + ": \"" + field + "\" must be " +
                               std::to_string(length) + " characters, found " +
                               std::to_string(value.size()));
    for (unsigned char c : value)
      if (c < 0x20 || c > 0x7E)
        throw BuildSettingsError(path.string() + ": \"" + field +
                                 "\" must hold printable ASCII characters only");
  }
  return value;
}

// Takes digits of either case, two for each byte, high half first: "4a" gives 4 << 4 | 10 = 74. An
// empty text gives no bytes and is left to the caller's length check.
std::vector<uint8_t> FromHex(const std::string& hex, const std::filesystem::path& path,
                             const std::string& field) {
  auto nibble = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw BuildSettingsError(path.string() + ": adIds." + field + " is not hexadecimal");
  };
  if (hex.size() % 2 != 0)
    throw BuildSettingsError(path.string() + ": adIds." + field + " has an odd number of digits");
  std::vector<uint8_t> bytes(hex.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
  return bytes;
}

}  // namespace

BuildSettings BuildSettings::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildSettingsError(path.string() + ": cannot open the build settings file");
  // The last argument turns the parser's exceptions off: broken JSON comes back as a discarded
  // value, so the caller gets a BuildSettingsError naming the file instead of a parser error.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    throw BuildSettingsError(path.string() + ": not a JSON object");

  BuildSettings s;
  s.nameSalt = RequireText(json, path, "nameSalt", 19);
  s.bestScoreSalt = RequireText(json, path, "bestScoreSalt", 55);
  s.postedScoreSalt = RequireText(json, path, "postedScoreSalt", 55);
  s.checksumPhrase = RequireText(json, path, "checksumPhrase", 10);
  s.postSalt = RequireText(json, path, "postSalt", 46);
  s.CONSTANTS = RequireText(json, path, "CONSTANTS");
  s.fbID = RequireText(json, path, "fbID");
  s.APPLE_ID = RequireText(json, path, "APPLE_ID");
  s.BundleId = RequireText(json, path, "BundleId");

  // These texts may be absent and then keep the defaults of the struct; one that is present with
  // another type is still an error.
  for (auto [field, target] : {std::pair{"appleUrl", &s.appleUrl},
                               {"appleMd5Url", &s.appleMd5Url},
                               {"developerName", &s.developerName}}) {
    auto it = json.find(field);
    if (it == json.end()) continue;
    if (!it->is_string())
      throw BuildSettingsError(path.string() + ": \"" + field + "\" must be a text");
    *target = it->get<std::string>();
  }

  // The range is checked on the int, before the cast to uint8_t could turn 256 into 0.
  auto key = json.find("adDecodeKey");
  if (key == json.end() || !key->is_number_integer() || key->get<int>() < 0 ||
      key->get<int>() > 255)
    throw BuildSettingsError(path.string() + ": \"adDecodeKey\" must be an integer 0..255");
  s.adDecodeKey = static_cast<uint8_t>(key->get<int>());

  auto ids = json.find("adIds");
  if (ids == json.end() || !ids->is_object())
    throw BuildSettingsError(path.string() + ": \"adIds\" is missing or not an object");
  // Lengths are in bytes after the hex is decoded, so 38 stands for 76 digits in the file and 7
  // for 14.
  const std::pair<const char*, size_t> expected[] = {{"appId", 38},
                                                     {"adBarUnitId", 38},
                                                     {"adInterstitialUnitId", 38},
                                                     {"adRewardVideoUnitId", 38},
                                                     {"gameId", 7}};
  for (auto [field, length] : expected) {
    auto it = ids->find(field);
    if (it == ids->end() || !it->is_string())
      throw BuildSettingsError(path.string() + ": adIds." + field + " is missing");
    std::vector<uint8_t> bytes = FromHex(it->get<std::string>(), path, field);
    if (bytes.size() != length)
      throw BuildSettingsError(path.string() + ": adIds." + field + " must be " +
                               std::to_string(length) + " bytes, found " +
                               std::to_string(bytes.size()));
    // The bytes are stored as they were read, still scrambled; adDecodeKey is not applied here.
    s.adIds[field] = std::move(bytes);
  }
  return s;
}

std::filesystem::path BuildSettings::DefaultPath() {
  // A path from the environment is returned without a look at the disk: a mistyped one fails in
  // LoadFile rather than falling back to another file unnoticed. A variable set to nothing counts
  // as unset.
  if (const char* env = std::getenv("TARNEL_CONFIG"); env && *env) return env;
  // The installed folder is recognised by its assets folder, not by tarnel.json, so it is chosen
  // even when the settings file is absent from it.
  if (std::optional<std::filesystem::path> installed = ProgramDataFolder())
    return *installed / "tarnel.json";
#ifdef TARNEL_SOURCE_CONFIG
  if (std::filesystem::exists(TARNEL_SOURCE_CONFIG)) return TARNEL_SOURCE_CONFIG;
#endif
#ifdef TARNEL_INSTALLED_DATA
  return std::filesystem::path(TARNEL_INSTALLED_DATA) / "tarnel.json";
#else
  // Relative to the working directory, so this last resort depends on where the program is
  // started.
  return "config/tarnel.json";
#endif
}

namespace {

// Set once at start-up, read-only afterwards.
std::optional<BuildSettings>& Process() {
  // A static inside the function is built on first use, so callers do not depend on the order in
  // which global objects are set up.
  static std::optional<BuildSettings> settings;
  return settings;
}

}  // namespace

const BuildSettings& BuildSettings::LoadAtStartUp() {
  // LoadFile throws before Install is entered, so settings installed earlier survive a failed
  // load.
  return Install(LoadFile(DefaultPath()));
}

const BuildSettings& BuildSettings::Install(BuildSettings settings) {
  // A second call destroys the earlier value: pointers into its strings or its map must not be
  // kept across it.
  return Process().emplace(std::move(settings));
}

bool BuildSettings::Loaded() {
  return Process().has_value();
}

const BuildSettings& BuildSettings::Current() {
  const std::optional<BuildSettings>& settings = Process();
  if (!settings) {
    std::fputs(
        "tarnel: the build settings were read before the program loaded them "
        "(BuildSettings::LoadAtStartUp belongs in main)\n",
        stderr);
    std::abort();
  }
  return *settings;
}

}  // namespace tarnel
