// Banners and medium rectangles, and the privacy form that may remove them.

#include <tarnel/engine/core/Engine.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/platform/ads/AdLog.h>
#include <tarnel/platform/ads/AdsMediation.h>

namespace tarnel::game {

namespace {

// Looked up afresh on each call; the callers test for null, since banners may be requested before
// the package exists.
AdsMediation* Package() {
  return AdsMediation::Find(Engine::Current());
}

}  // namespace

void AdsController::AdsBannerShow(bool bShow, AdPosition pos) {
  if (s_showNativeAd)
    NativeShow(bShow, pos);
  else
    BannerShow(bShow, pos, BannerKind::Banner);
}

void AdsController::BannerShow(bool bShow, AdPosition pos, BannerKind bannerType) {
  Engine::Current().Service<AdLog>().Write("banner {} requested", bShow ? "show" : "hide");
  AdsMediation* package = Package();
  if (!package) return;
  // Hiding is settled before the gate, so an unlucky roll or an unfinished configuration cannot
  // keep a banner on screen.
  if (!bShow) {
    package->HideBanner();
    return;
  }
  if (CanShowBanner()) package->ShowBanner(pos, bannerType, {0, 0}, {320, 60});
}

void AdsController::NativeShow(bool bShow, AdPosition pos) {
  Engine::Current().Service<AdLog>().Write("mediumRectangle {} requested", bShow ? "show" : "hide");
  AdsMediation* package = Package();
  if (!package) return;
  if (!bShow) {
    package->HideMediumRectangle();
    return;
  }
  if (CanShowBanner()) package->ShowMediumRectangle(pos, {0, 0});
}

// Runs in the frame step and acts on the flags the privacy form's answer leaves. The request is
// cleared before the package is looked up, so one made without a package is dropped, not retried.
void AdsController::RefreshBanners() {
  if (!bRefreshBanner) return;
  bRefreshBanner = false;
  AdsMediation* package = Package();
  if (!package) return;
  package->HideMediumRectangle();
  package->HideBanner();
  if (sDestroyBanner) {
    package->DestroyMediumRectangle();
    package->DestroyBanner();
  }
}

void AdsController::ShowPrivacyOptionsForm(ConsentListener consentPopupClosed) {
  AdsMediation* package = Package();
  if (!Live() || !package) return;
  package->ShowPrivacyOptionsForm(
      [consentPopupClosed = std::move(consentPopupClosed)](ConsentStatus s) {
        // Each answer rewrites this flag: if NOT_ALLOW is followed by another answer before the
        // next frame step, the banners are still hidden but no longer destroyed.
        sDestroyBanner = s == ConsentStatus::NOT_ALLOW;
        // The callback touches only static flags and its own listener, so it does not depend on
        // the controller still being there when the form closes.
        if (s == ConsentStatus::NOT_ALLOW) bRefreshBanner = true;
        if (consentPopupClosed) consentPopupClosed(s);
      });
}

bool AdsController::privacyButton_interactable() {
  AdsMediation* package = Package();
  return Live() && package && package->IsPrivacyOptionsFormAvailable();
}

}  // namespace tarnel::game
