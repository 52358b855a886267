#pragma once

#include <cstdint>

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Which full-screen network scene data meant; nothing reads it.
enum class FullAdsType { Admob = 0, Chartboost = 1 };

// Ad operations for scene data (buttons, animations, state machines), over AdsController.
class MyAdsController : public Component {
 public:
  // A banner handle that no operation reads.
  int32_t banner = 0;
  bool IsInterstisialsAdReady = false;
  FullAdsType fullAdsType = FullAdsType::Admob;
  int32_t timeb4ShowFullAds = 3;
  int32_t counterShowAds = 0;

  // The bottom banner; counts 0, 1, ..., timeb4ShowFullAds - 1, 0, ...
  void ShowAds();
  void HideAds();
  void ShowInterstitialAd();
  void LoadInterstitialAd() {}
  void OnInterstisialsLoaded() { IsInterstisialsAdReady = true; }
  void OnInterstisialsOpen() { IsInterstisialsAdReady = false; }
  void OnInterstisialsClose() {}
};

}  // namespace tarnel::game
