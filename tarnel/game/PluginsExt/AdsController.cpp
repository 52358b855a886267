/*
 * Fetches the ad percentages from a server and keeps them both in memory and in the stored
 * settings. RequireOnlineConfig starts the routine; ApplyOnlineConfig takes in a readable answer,
 * while a failed request or an unreadable answer falls back on ApplyStoredConfig. The finished
 * flag is raised at the end of either path.
 */
#include <tarnel/game/PluginsExt/AdsController.h>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Json.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/services/WebRequest.h>
#include <tarnel/game/PluginsExt/AdConfig.h>
#include <tarnel/game/PluginsExt/Globals.h>

namespace tarnel::game {

namespace {

constexpr const char* kModule = "AdsController";

bool IsWhiteSpace(char16_t c) {
  return (c >= u'\t' && c <= u'\r') || c == u' ' || c == u'\u0085' || c == u'\u00A0' ||
         c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' ||
         c == u'\u202F' || c == u'\u205F' || c == u'\u3000';
}

// Cuts from both ends and keeps inner spaces; a text of white space alone becomes empty.
std::u16string Trimmed(std::u16string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

}  // namespace

void AdsController::RequireOnlineConfig() {
  // Once the routine has started, nothing in these methods clears this flag, even if the request
  // then fails, so further calls return here.
  if (requireConfig) return;
  // Lowered before the routine starts, so that the value the routine writes at its end can't be
  // overwritten from here.
  s_bRequireFinsihed = false;
  requireConfig = true;
  if (!StartRoutine(GetOnlineConfig(), "GetOnlineConfig")) {
    // The controller's object is inactive: leave the request to a later call.
    requireConfig = false;
    Log::Warning(kModule, "the ad configuration request could not start");
  }
}

void AdsController::CustomizeInit() {
  RequireOnlineConfig();
}

std::u16string AdsController::OnlineConfigUrl() {
  return Globals::AD_SERVER() + u"/ad/show.php?game=" + Globals::GameTitle() + u"_g&ver=" +
         Globals::version;
}

// Returns whether the answer was readable, not whether it changed anything: false makes the caller
// fall back on the stored values.
bool AdsController::ApplyOnlineConfig(std::string_view body) {
  Result<AdConfig> read = JsonRecords::Read<AdConfig>(body);
  if (!read) {
    Log::Warning(kModule, "the ad configuration is not readable: {}", read.error().message);
    return false;
  }
  AdConfig& config = *read;
  if (config.code != 0 || !config.data) {
    Log::Info(kModule, "the ad server sent no configuration (code {})", config.code);
    // Counts as handled, so the stored values aren't read and the values in memory stay as they
    // were.
    return true;
  }

  AdConfigMsg& msg = *config.data;
  if (!msg.devId.empty()) msg.devId = Trimmed(msg.devId);
  // With both flags present "native_on" wins; with neither, the current choice stays. Neither flag
  // contains the other, so a plain search can tell them apart.
  if (msg.reserved.find(u"native_on") != std::u16string::npos)
    s_showNativeAd = true;
  else if (msg.reserved.find(u"native_off") != std::u16string::npos)
    s_showNativeAd = false;

  // Stored for a later run whose request fails. Members the answer lacks are written as their
  // defaults: data with only showAdBar 30 stores 30 and sets the interstitial and video
  // percentages to 0, replacing earlier values.
  StoredSettings::SetInt("showAdBar", msg.showAdBar);
  StoredSettings::SetInt("showInterstitial", msg.showInterstitial);
  StoredSettings::SetInt("noAdCount", msg.noAdCount);
  StoredSettings::SetInt("opAdMode", msg.opAdMode);
  StoredSettings::SetInt("showVideo", msg.showVideo);
  StoredSettings::SetString("dev_id", msg.devId);
  s_showAdBar = msg.showAdBar;
  s_showInterstitial = msg.showInterstitial;
  s_showVideo = msg.showVideo;
  Log::Info(kModule, "ad configuration: banner {}, interstitial {}, video {}", s_showAdBar,
            s_showInterstitial, s_showVideo);
  return true;
}

void AdsController::ApplyStoredConfig() {
  // The current value is the default, so a key that was not stored changes nothing. The native ad
  // choice isn't among the stored values and is left alone.
  s_showAdBar = StoredSettings::GetInt("showAdBar", s_showAdBar);
  s_showInterstitial = StoredSettings::GetInt("showInterstitial", s_showInterstitial);
  s_showVideo = StoredSettings::GetInt("showVideo", s_showVideo);
}

Routine AdsController::GetOnlineConfig() {
  WebRequest request = WebRequest::Get(OnlineConfigUrl());
  request.SetRequestHeader("Content-Type", "application/json");
  request.SetRequestHeader("Accept", "application/json");
  // The routine waits here for the request; its error and text are read only afterwards.
  co_await request.Send();

  bool applied = false;
  if (request.error().empty()) {
    applied = ApplyOnlineConfig(request.text());
  } else {
    Log::Warning(kModule, "the ad configuration request failed: {}", request.error());
  }
  if (!applied) ApplyStoredConfig();
  // Raised last, after success and failure alike, so code that waits for it finds the percentages
  // settled.
  s_bRequireFinsihed = true;
}

}  // namespace tarnel::game
