/*
 * Reads JSON text, or a single "member.path=value" override, into a SimulatedAdSettings and checks
 * each member on the way. Both entry points end in Apply, which lets Read walk the object on a
 * copy and assigns the copy back only when the whole walk succeeded. Read hands a key's value to
 * the helper for its type or nested object, which either writes its out parameter or returns a
 * Fault with the dotted path. LoadSimulatedAdSettings applies the data folder's file on top of the
 * defaults and logs a failure instead of returning it.
 */
#include <tarnel/platform/ads/SimulatedAdSettings.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <tarnel/base/Log.h>

namespace tarnel {

namespace {

using Json = nlohmann::json;

constexpr const char* kModule = "Ads";

// The fault of one member: "ad settings: banner.fillRate must be from 0 to 1".
Failure<Error> Fault(std::string_view path, std::string_view what) {
  return Fail(fmt::format("ad settings: {} {}", path, what));
}

Result<void> Number(const Json& value, const std::string& path, float min, float max, float& out) {
  if (!value.is_number()) return Fault(path, "must be a number");
  const double v = value.get<double>();
  // The range is tested in double, before narrowing: 1.00000001 is refused for a limit of 1,
  // though it would round to 1 as a float. NaN compares false with both limits, hence the separate
  // finite test.
  if (!std::isfinite(v) || v < min || v > max)
    return Fault(path, fmt::format("must be from {} to {}", min, max));
  out = static_cast<float>(v);
  return Ok();
}

Result<void> Flag(const Json& value, const std::string& path, bool& out) {
  if (!value.is_boolean()) return Fault(path, "must be true or false");
  out = value.get<bool>();
  return Ok();
}

Result<void> Seed(const Json& value, const std::string& path, uint64_t& out) {
  // The parser keeps whole numbers of 0 or more as unsigned, so 18446744073709551615 passes the
  // first test without being squeezed into int64_t. -1 fails on its sign, and 7.0 fails both tests
  // because it is a float.
  if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
    return Fault(path, "must be a whole number of 0 or more");
  out = value.get<uint64_t>();
  return Ok();
}

Result<void> Answer(const Json& value, const std::string& path, std::optional<ConsentStatus>& out) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text == "ask") {
      // Clears a state that an earlier file or override set.
      out.reset();
      return Ok();
    }
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NETWORK_ERROR,
                            ConsentStatus::ALLOW, ConsentStatus::NOT_ALLOW})
      if (text == ConsentStatusName(s)) {
        out = s;
        return Ok();
      }
  }
  return Fault(path, "must be \"ask\", \"Unknown\", \"NETWORK_ERROR\", \"ALLOW\" or \"NOT_ALLOW\"");
}

Result<void> Format(const Json& object, const std::string& path, SimulatedFormatSettings& out) {
  if (!object.is_object()) return Fault(path, "must be an object");
  // Members missing from the object keep the value they had. nlohmann::json keeps its keys sorted,
  // so of several faults the one reported is the first by name, not by place in the text.
  for (const auto& [key, value] : object.items()) {
    const std::string at = path + "." + key;
    if (key == "fillRate")
      TARNEL_TRY_VOID(Number(value, at, 0, 1, out.fillRate));
    else if (key == "loadSeconds")
      TARNEL_TRY_VOID(Number(value, at, 0, 3600, out.loadSeconds));
    else if (key == "showSeconds")
      TARNEL_TRY_VOID(Number(value, at, 0, 3600, out.showSeconds));
    else if (key == "failureRate")
      TARNEL_TRY_VOID(Number(value, at, 0, 1, out.failureRate));
    else
      return Fault(at, "is not a setting");
  }
  return Ok();
}

Result<void> Consent(const Json& object, SimulatedAdSettings& out) {
  if (!object.is_object()) return Fault("consent", "must be an object");
  for (const auto& [key, value] : object.items()) {
    if (key == "available")
      TARNEL_TRY_VOID(Flag(value, "consent.available", out.consentFormAvailable));
    else if (key == "answer")
      TARNEL_TRY_VOID(Answer(value, "consent.answer", out.consentAnswer));
    else
      return Fault("consent." + key, "is not a setting");
  }
  return Ok();
}

std::optional<AdFormat> FormatNamed(std::string_view name) {
  for (AdFormat f : kAllAdFormats)
    if (AdFormatName(f) == name) return f;
  return std::nullopt;
}

// Checks and reads the members of the settings object into `out`; the first fault ends the
// walk with its message.
Result<void> Read(const Json& root, SimulatedAdSettings& out) {
  if (!root.is_object()) return Fault("the settings", "must be a JSON object");
  // autoCloseSeconds is the one number allowed below 0, where it means waiting for the player.
  // Format names are tried after the fixed members, and a key that matches nothing is a fault, so
  // a misspelt member does not go unnoticed.
  for (const auto& [key, value] : root.items()) {
    if (key == "seed")
      TARNEL_TRY_VOID(Seed(value, key, out.seed));
    else if (key == "initSeconds")
      TARNEL_TRY_VOID(Number(value, key, 0, 3600, out.initSeconds));
    else if (key == "autoCloseSeconds")
      TARNEL_TRY_VOID(Number(value, key, -1, 3600, out.autoCloseSeconds));
    else if (key == "log")
      TARNEL_TRY_VOID(Flag(value, key, out.log));
    else if (key == "consent")
      TARNEL_TRY_VOID(Consent(value, out));
    else if (const auto format = FormatNamed(key))
      TARNEL_TRY_VOID(Format(value, key, out.Format(*format)));
    else
      return Fault(key, "is not a setting");
  }
  return Ok();
}

Result<void> Apply(SimulatedAdSettings& settings, const Json& root) {
  // With {"log": true, "seed": -1} the log flag is already written when the seed fails; only this
  // copy holds it, and the copy is dropped.
  SimulatedAdSettings changed = settings;
  TARNEL_TRY_VOID(Read(root, changed));
  settings = changed;
  return Ok();
}

}  // namespace

std::array<SimulatedFormatSettings, kAdFormatCount> SimulatedAdSettings::DefaultFormats() {
  // The empty braces run the struct's own initializers, so only the values that differ from them
  // are set below.
  std::array<SimulatedFormatSettings, kAdFormatCount> formats{};
  formats[Index(AdFormat::RewardVideo)].showSeconds = 15;
  formats[Index(AdFormat::RewardedInterstitial)].showSeconds = 10;
  formats[Index(AdFormat::Banner)].loadSeconds = 0.5f;
  formats[Index(AdFormat::MediumRectangle)].loadSeconds = 0.5f;
  return formats;
}

Result<void> ApplySimulatedAdSettingsJson(SimulatedAdSettings& settings, std::string_view json) {
  Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return Fail("ad settings: the text is not JSON");
  return Apply(settings, root);
}

Result<void> ApplySimulatedAdSettingOverride(SimulatedAdSettings& settings,
                                             std::string_view override) {
  const size_t equals = override.find('=');
  if (equals == std::string_view::npos || equals == 0)
    return Fail(fmt::format("ad settings: \"{}\" is not of the form member=value", override));
  const std::string_view path = override.substr(0, equals);
  const std::string_view text = override.substr(equals + 1);
  // A value is a JSON number or flag; anything else is taken as a text.
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // "consent.answer=ALLOW" is not JSON and becomes the text ALLOW; "seed=" becomes an empty text,
  // which Seed refuses. Arrays and objects turn into text too, so an override sets one member, not
  // a whole group.
  if (value.is_discarded() || value.is_structured() || value.is_null()) value = std::string(text);

  // "a.b=v" becomes {"a": {"b": v}}, read by the same rules as a file.
  Json root = std::move(value);
  std::string_view rest = path;
  std::vector<std::string_view> parts;
  while (true) {
    const size_t dot = rest.find('.');
    parts.push_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // Wraps from the last part outwards: for "consent.answer" first {"answer": v}, then {"consent":
  // {"answer": v}}. Paths such as ".a", "a..b" and "a." leave an empty part and end here.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (it->empty()) return Fail(fmt::format("ad settings: \"{}\" names no member", path));
    Json wrapped = Json::object();
    wrapped[std::string(*it)] = std::move(root);
    root = std::move(wrapped);
  }
  return Apply(settings, root);
}

SimulatedAdSettings LoadSimulatedAdSettings(const std::filesystem::path& dataFolder) {
  SimulatedAdSettings settings;
  const std::filesystem::path file = dataFolder / kSimulatedAdSettingsFile;
  std::error_code ec;
  // With an error code passed in, a failed lookup gives false instead of throwing and counts as a
  // missing file.
  if (!std::filesystem::exists(file, ec)) return settings;
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened has the fail bit set without the end-of-file bit. An empty
  // file gets past this test and is refused as not being JSON.
  if (!in && !in.eof()) {
    Log::Warning(kModule, "cannot read {}; the simulated network uses its defaults", file.string());
    return settings;
  }
  if (Result<void> applied = ApplySimulatedAdSettingsJson(settings, text); !applied)
    Log::Warning(kModule, "{} in {}; the simulated network uses its defaults",
                 applied.error().message, file.string());
  else
    Log::Info(kModule, "simulated network settings from {}", file.string());
  return settings;
}

}  // namespace tarnel
