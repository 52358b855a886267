#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tarnel {

// The kinds of ad the network serves. Each has its own reload record in the adapter.
enum class AdFormat {
  Interstitial,
  RewardVideo,
  RewardedInterstitial,
  AppOpen,
  Banner,
  MediumRectangle
};

inline constexpr size_t kAdFormatCount = 6;

inline constexpr std::array<AdFormat, kAdFormatCount> kAllAdFormats = {
    AdFormat::Interstitial, AdFormat::RewardVideo, AdFormat::RewardedInterstitial,
    AdFormat::AppOpen,      AdFormat::Banner,      AdFormat::MediumRectangle};

constexpr size_t Index(AdFormat format) {
  return static_cast<size_t>(format);
}

// The name used in settings files and log lines: "interstitial", "rewardVideo", ...
std::string_view AdFormatName(AdFormat format);

// Full-screen formats cover the screen and take the pointer while they show.
constexpr bool IsFullScreen(AdFormat format) {
  return format != AdFormat::Banner && format != AdFormat::MediumRectangle;
}

}  // namespace tarnel
