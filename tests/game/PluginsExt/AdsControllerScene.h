#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <tarnel/engine/core/Event.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/platform/ads/AdLog.h>
#include <tarnel/platform/ads/AdRandom.h>
#include <tarnel/platform/ads/AdsMediation.h>
#include <tarnel/platform/ads/SimulatedAdNetwork.h>
#include "tests/game/OnlineScene.h"
#include "tests/support/TempDir.h"

// A headless engine (360 x 640) with a simulated ad network and a live ad controller; the
// controller's class-wide fields are put back after each test.
class AdsControllerScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  AdsControllerScene() {
    tarnel::game::AdsController::s_showAdBar = 101;
    tarnel::game::AdsController::s_showInterstitial = 101;
    tarnel::game::AdsController::s_showVideo = 10;
    tarnel::game::AdsController::s_showNativeAd = false;
    tarnel::game::AdsController::s_bRequireFinsihed = false;
    tarnel::game::AdsController::requireConfig = false;
    tarnel::game::AdsController::bRefreshBanner = false;
    tarnel::game::AdsController::sDestroyBanner = false;
    tarnel::game::AdsController::onInitAd.Clear();
  }
  ~AdsControllerScene() override {
    // The engine owns the network's last reference: it goes with the engine, before the
    // services it draws and listens through.
    network.reset();
    host.reset();
    tarnel::game::AdsController::AdInstance = nullptr;
    tarnel::game::AdsController::onInitAd.Clear();
  }

  // The engine and its network; with `configured` the online configuration counts as
  // finished (and is not requested), so the gate rolls at once.
  void StartEngine(tarnel::SimulatedAdSettings settings = {}, bool configured = true) {
    host = std::make_unique<tarnel::HeadlessHost>(tarnel::EngineOptions{
        .dataFolder = dir.Path(), .screenWidth = kWidth, .screenHeight = kHeight});
    network = std::make_shared<tarnel::SimulatedAdNetwork>(engine(), settings);
    ASSERT_TRUE(engine().Provide<tarnel::AdNetwork>(network));
    engine().Service<tarnel::AdRandom>().Seed(5);
    if (configured) {
      tarnel::game::AdsController::requireConfig = true;
      tarnel::game::AdsController::s_bRequireFinsihed = true;
    }
  }
  // Also a live controller, stepped until the package has initialised and loaded.
  void Start(tarnel::SimulatedAdSettings settings = {}, bool configured = true) {
    StartEngine(settings, configured);
    controller = engine().CreateSceneObject("Ads")->AddComponent<tarnel::game::AdsController>();
    host->RunFor(4);
    ASSERT_TRUE(tarnel::AdsMediation::Find(engine()));
    ASSERT_TRUE(package().initialised());
  }

  tarnel::Engine& engine() { return host->engine(); }
  tarnel::AdsMediation& package() { return engine().Service<tarnel::AdsMediation>(); }
  tarnel::AdLog& adLog() { return engine().Service<tarnel::AdLog>(); }
  float Now() { return static_cast<float>(engine().time().realTimeSinceStartUp); }
  void ClickAt(tarnel::Rect r) {
    engine().Service<tarnel::UiService>().PointerClick(r.x + r.width / 2, r.y + r.height / 2);
  }
  void CloseWhenAllowed() {
    ASSERT_TRUE(host->RunUntil([&] { return network->closeEnabled(); }, 60));
    ClickAt(network->layout().closeButton);
  }

  online_test::Saved<int32_t> m_bar{tarnel::game::AdsController::s_showAdBar};
  online_test::Saved<int32_t> m_interstitial{tarnel::game::AdsController::s_showInterstitial};
  online_test::Saved<int32_t> m_video{tarnel::game::AdsController::s_showVideo};
  online_test::Saved<bool> m_native{tarnel::game::AdsController::s_showNativeAd};
  online_test::Saved<bool> m_finished{tarnel::game::AdsController::s_bRequireFinsihed};
  online_test::Saved<bool> m_required{tarnel::game::AdsController::requireConfig};
  online_test::Saved<bool> m_refresh{tarnel::game::AdsController::bRefreshBanner};
  online_test::Saved<bool> m_destroy{tarnel::game::AdsController::sDestroyBanner};

  tarnel::test::TempDir dir{"tarnel-ads-controller"};
  std::unique_ptr<tarnel::HeadlessHost> host;
  std::shared_ptr<tarnel::SimulatedAdNetwork> network;
  tarnel::game::AdsController* controller = nullptr;
};
