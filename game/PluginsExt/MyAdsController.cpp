#include "game/PluginsExt/MyAdsController.h"

#include "game/PluginsExt/AdsController.h"

void MyAdsController::ShowAds() {
  AdsController::AdsBannerShow(true, tarnel::AdPosition::Bottom);
  counterShowAds = counterShowAds + 1;
  if (counterShowAds == timeb4ShowFullAds) counterShowAds = 0;
}

void MyAdsController::HideAds() {
  AdsController::AdsBannerShow(false, tarnel::AdPosition::Bottom);
}

void MyAdsController::ShowInterstitialAd() {
  AdsController::s_ShowInterstitial(0.01f, {});
}
