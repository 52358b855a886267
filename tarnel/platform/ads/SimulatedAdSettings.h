#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/platform/ads/AdFormat.h>
#include <tarnel/platform/ads/ConsentStatus.h>

namespace tarnel {

// How the simulated network serves one format.
struct SimulatedFormatSettings {
  float fillRate = 1;     // share of loads that fill, 0 to 1
  float loadSeconds = 1;  // real seconds from a load request to its answer
  float showSeconds = 5;  // countdown of an interstitial, length of a video
  float failureRate = 0;  // share of shows that fail to open, 0 to 1
};

// The simulated network's settings. Defaults: every load fills after a short latency,
// nothing fails, the privacy form asks the player.
//
// As a JSON file (every member optional; a member replaces the value it names):
//   { "seed": 7, "initSeconds": 0.5, "autoCloseSeconds": -1, "log": true,
//     "consent": { "available": true, "answer": "ask" },
//     "interstitial": { "fillRate": 1, "loadSeconds": 1, "showSeconds": 5, "failureRate": 0 },
//     "rewardVideo": {...}, "rewardedInterstitial": {...}, "appOpen": {...},
//     "banner": {...}, "mediumRectangle": {...} }
// "answer" is "ask" (the dialog waits for the player) or a consent state the form gives by
// itself: "Unknown", "NETWORK_ERROR", "ALLOW", "NOT_ALLOW". Command-line overrides name the
// same members with dots: "interstitial.fillRate=0", "consent.answer=NOT_ALLOW", "seed=3".
struct SimulatedAdSettings {
  uint64_t seed = 1;
  float initSeconds = 0.5f;
  // A full-screen ad closes by itself this many seconds after it may be closed (the end of
  // its countdown or video); negative: it waits for the player.
  float autoCloseSeconds = -1;
  // Print the ad log live.
  bool log = false;
  bool consentFormAvailable = true;
  std::optional<ConsentStatus> consentAnswer;  // none: the player answers in the dialog
  std::array<SimulatedFormatSettings, kAdFormatCount> formats = DefaultFormats();

  SimulatedFormatSettings& Format(AdFormat format) { return formats[Index(format)]; }
  const SimulatedFormatSettings& Format(AdFormat format) const { return formats[Index(format)]; }

  static std::array<SimulatedFormatSettings, kAdFormatCount> DefaultFormats();
};

// The settings file's name inside the data folder.
inline constexpr std::string_view kSimulatedAdSettingsFile = "ads.json";

// Applies a JSON text to `settings`, or fails with a message naming the member at fault and
// `settings` unchanged.
Result<void> ApplySimulatedAdSettingsJson(SimulatedAdSettings& settings, std::string_view json);
// Applies one "member.path=value" override, with the same checks.
Result<void> ApplySimulatedAdSettingOverride(SimulatedAdSettings& settings,
                                             std::string_view override);
// The defaults with `dataFolder`/ads.json applied when that file exists. A file that cannot
// be read or applied is logged and the defaults are used.
SimulatedAdSettings LoadSimulatedAdSettings(const std::filesystem::path& dataFolder);

}  // namespace tarnel
