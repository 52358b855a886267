/*
 * Gives each ad format its fixed name as a view of a string literal, valid for the whole run.
 */
#include <tarnel/platform/ads/AdFormat.h>

namespace tarnel {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::RewardVideo:
      return "rewardVideo";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdFormat::AppOpen:
      return "appOpen";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MediumRectangle:
      return "mediumRectangle";
  }
  // With no default case in the switch, compilers can warn about an unnamed format; values outside
  // the enum end here.
  return "unknown";
}

}  // namespace tarnel
