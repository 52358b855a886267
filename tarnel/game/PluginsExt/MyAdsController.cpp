/*
 * Forwards ad requests from scene data to the static operations of AdsController; the component
 * itself holds only a ready flag and a count of banner requests.
 */
#include <tarnel/game/PluginsExt/MyAdsController.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/PluginsExt/AdsController.h>

namespace tarnel::game {

TARNEL_ENUM(FullAdsType, Admob, Chartboost);
TARNEL_COMPONENT(MyAdsController, Component);
TARNEL_DESCRIBE(MyAdsController,
                "Ad operations for buttons, animations and machines, over the ads controller.");
TARNEL_FIELDS(MyAdsController, banner, IsInterstisialsAdReady, fullAdsType, timeb4ShowFullAds,
              counterShowAds);
TARNEL_OPERATIONS(MyAdsController, ShowAds, HideAds, ShowInterstitialAd, LoadInterstitialAd,
                  OnInterstisialsLoaded, OnInterstisialsOpen, OnInterstisialsClose);

void MyAdsController::ShowAds() {
  AdsController::AdsBannerShow(true, AdPosition::Bottom);
  counterShowAds = counterShowAds + 1;
  // With the default limit of 3, the count after successive calls reads 1, 2, 0, 1: the call that
  // reaches the limit also resets it.
  if (counterShowAds == timeb4ShowFullAds) counterShowAds = 0;
}

void MyAdsController::HideAds() {
  AdsController::AdsBannerShow(false, AdPosition::Bottom);
}

void MyAdsController::ShowInterstitialAd() {
  AdsController::s_ShowInterstitial(0.01f, {});
}

}  // namespace tarnel::game
