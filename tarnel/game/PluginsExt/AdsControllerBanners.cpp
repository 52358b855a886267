// Banners and medium rectangles, and the privacy form that may remove them.

#include <tarnel/engine/core/Engine.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/platform/ads/AdLog.h>
#include <tarnel/platform/ads/AdsMediation.h>

namespace tarnel::game {

namespace {

tarnel::AdsMediation* Package() {
  return tarnel::AdsMediation::Find(tarnel::Engine::Current());
}

}  // namespace

void AdsController::AdsBannerShow(bool bShow, tarnel::AdPosition pos) {
  if (s_showNativeAd)
    NativeShow(bShow, pos);
  else
    BannerShow(bShow, pos, tarnel::BannerKind::Banner);
}

void AdsController::BannerShow(bool bShow, tarnel::AdPosition pos, tarnel::BannerKind bannerType) {
  tarnel::Engine::Current().Service<tarnel::AdLog>().Write("banner {} requested",
                                                           bShow ? "show" : "hide");
  tarnel::AdsMediation* package = Package();
  if (!package) return;
  if (!bShow) {
    package->HideBanner();
    return;
  }
  if (CanShowBanner()) package->ShowBanner(pos, bannerType, {0, 0}, {320, 60});
}

void AdsController::NativeShow(bool bShow, tarnel::AdPosition pos) {
  tarnel::Engine::Current().Service<tarnel::AdLog>().Write("mediumRectangle {} requested",
                                                           bShow ? "show" : "hide");
  tarnel::AdsMediation* package = Package();
  if (!package) return;
  if (!bShow) {
    package->HideMediumRectangle();
    return;
  }
  if (CanShowBanner()) package->ShowMediumRectangle(pos, {0, 0});
}

void AdsController::RefreshBanners() {
  if (!bRefreshBanner) return;
  bRefreshBanner = false;
  tarnel::AdsMediation* package = Package();
  if (!package) return;
  package->HideMediumRectangle();
  package->HideBanner();
  if (sDestroyBanner) {
    package->DestroyMediumRectangle();
    package->DestroyBanner();
  }
}

void AdsController::ShowPrivacyOptionsForm(ConsentListener consentPopupClosed) {
  tarnel::AdsMediation* package = Package();
  if (!Live() || !package) return;
  package->ShowPrivacyOptionsForm(
      [consentPopupClosed = std::move(consentPopupClosed)](tarnel::ConsentStatus s) {
        sDestroyBanner = s == tarnel::ConsentStatus::NOT_ALLOW;
        if (s == tarnel::ConsentStatus::NOT_ALLOW) bRefreshBanner = true;
        if (consentPopupClosed) consentPopupClosed(s);
      });
}

bool AdsController::privacyButton_interactable() {
  tarnel::AdsMediation* package = Package();
  return Live() && package && package->IsPrivacyOptionsFormAvailable();
}

}  // namespace tarnel::game
