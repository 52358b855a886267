/*
 * Checks how the privacy button on a settings screen leads through the consent form to the ad
 * banners. A click opens the form of the simulated network, and the answer is passed on through
 * the static flags sDestroyBanner and bRefreshBanner, which the ad controller acts on in its own
 * frame step. A refusal destroys both banners, while consent or a network error leaves them
 * showing. Tests start the network first, then build the screen, then show the banners.
 */
#include <tarnel/game/PluginsExt/PrivacySettings.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include "tests/game/PluginsExt/AdsControllerScene.h"

using tarnel::AdFormat;
using tarnel::ConsentStatus;

namespace {

using namespace tarnel::game;

class PrivacySettingsTest : public AdsControllerScene {
 protected:
  // The settings screen: a canvas with the privacy button over its upper half.
  void BuildScreen() {
    tarnel::SceneObject* canvas = engine().CreateSceneObject("Settings");
    canvas->AddComponent<tarnel::RectTransform>();
    canvas->AddComponent<tarnel::Canvas>();
    tarnel::SceneObject* go = canvas->CreateChild("privacy");
    auto* rt = go->AddComponent<tarnel::RectTransform>();
    rt->SetAnchors({0, 0.5f}, {1, 1});
    go->AddComponent<tarnel::Image>();
    button = go->AddComponent<tarnel::Button>();
    screen = canvas->AddComponent<PrivacySettings>();
    // Set before the first step. The steps below let the component settle the button's state,
    // which is on with a controller running and off without one.
    screen->_privacyButton = button;
    host->Step();
    host->Step();
  }
  // The top quarter of the screen lies within the button, which fills the upper half.
  void ClickPrivacyButton() { ClickAt({0, 0, kWidth, kHeight / 4.0f}); }
  // Both banners on screen.
  void ShowBothBanners() {
    package().ShowBanner(tarnel::AdPosition::Bottom, tarnel::BannerKind::Banner);
    package().ShowMediumRectangle(tarnel::AdPosition::Center);
    host->RunFor(1);
    ASSERT_TRUE(network->bannerVisible(AdFormat::Banner));
    ASSERT_TRUE(network->bannerVisible(AdFormat::MediumRectangle));
  }

  tarnel::Button* button = nullptr;
  PrivacySettings* screen = nullptr;
};

// The button goes off while the form is open, so a second click cannot ask again, and comes back
// once the answer is in.
TEST_F(PrivacySettingsTest, AllowKeepsTheBannersAndLogsTheStatus) {
  Start();
  BuildScreen();
  ShowBothBanners();
  EXPECT_TRUE(button->interactable);
  tarnel::LogCapture log;
  ClickPrivacyButton();
  EXPECT_FALSE(button->interactable);
  ASSERT_TRUE(network->consentFormShowing());
  ClickAt(network->layout().allowButton);
  host->Step();
  EXPECT_TRUE(log.Contains("statusALLOW"));
  EXPECT_FALSE(AdsController::sDestroyBanner);
  EXPECT_TRUE(button->interactable) << "re-read in the frame step that got the answer";
  EXPECT_TRUE(network->bannerVisible(AdFormat::Banner));
  EXPECT_TRUE(network->bannerVisible(AdFormat::MediumRectangle));
}

// sDestroyBanner keeps the refusal, while bRefreshBanner is a request that the controller clears
// once it has handled it. Checking loaded as well as visible tells a destroyed banner from a
// merely hidden one, and the log counts show that each was destroyed once.
TEST_F(PrivacySettingsTest, NotAllowHidesAndDestroysBothBannersInTheNextFrame) {
  Start();
  BuildScreen();
  ShowBothBanners();
  ClickPrivacyButton();
  ClickAt(network->layout().denyButton);
  host->Step();
  EXPECT_TRUE(AdsController::sDestroyBanner);
  EXPECT_FALSE(AdsController::bRefreshBanner) << "the controller's frame step has run";
  EXPECT_FALSE(network->bannerVisible(AdFormat::Banner));
  EXPECT_FALSE(network->bannerVisible(AdFormat::MediumRectangle));
  EXPECT_FALSE(network->loaded(AdFormat::Banner));
  EXPECT_FALSE(network->loaded(AdFormat::MediumRectangle));
  EXPECT_EQ(adLog().Count("banner destroyed"), 1u);
  EXPECT_EQ(adLog().Count("mediumRectangle destroyed"), 1u);
}

TEST_F(PrivacySettingsTest, ANetworkErrorLeavesTheBannersAlone) {
  tarnel::SimulatedAdSettings settings;
  settings.consentAnswer = ConsentStatus::NETWORK_ERROR;
  Start(settings);
  BuildScreen();
  ShowBothBanners();
  // Set to true beforehand so the check below can see the answer clear it; a flag that was already
  // false would prove nothing.
  AdsController::sDestroyBanner = true;
  tarnel::LogCapture log;
  ClickPrivacyButton();
  host->StepFrames(2);
  EXPECT_TRUE(log.Contains("statusNETWORK_ERROR"));
  EXPECT_FALSE(AdsController::sDestroyBanner);
  EXPECT_FALSE(AdsController::bRefreshBanner);
  EXPECT_TRUE(network->bannerVisible(AdFormat::Banner));
  EXPECT_TRUE(network->bannerVisible(AdFormat::MediumRectangle));
}

TEST_F(PrivacySettingsTest, WithoutAControllerTheButtonStaysOff) {
  StartEngine();
  BuildScreen();
  EXPECT_FALSE(button->interactable);
  // Called directly, because the disabled button would not pass on a click. It must return quietly
  // and must not create the mediation object as a side effect.
  screen->OnBtnPrivacy();
  host->StepFrames(3);
  EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(tarnel::AdsMediation::Find(engine()));
}

}  // namespace
