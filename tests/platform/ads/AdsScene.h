#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/platform/ads/AdLog.h>
#include <tarnel/platform/ads/AdsMediation.h>
#include <tarnel/platform/ads/SimulatedAdNetwork.h>
#include "tests/support/TempDir.h"

namespace tarnel::test {

// A headless engine (360 x 640, 60 frames a second) whose ad network is a simulated one with
// the settings a test chooses.
class AdsScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  // Makes the engine; call once per test, before using the network.
  void Start(SimulatedAdSettings settings = {}) {
    host = std::make_unique<HeadlessHost>(
        EngineOptions{.dataFolder = dir.Path(), .screenWidth = kWidth, .screenHeight = kHeight});
    network = std::make_shared<SimulatedAdNetwork>(engine(), settings);
    ASSERT_TRUE(engine().Provide<AdNetwork>(network));
  }

  Engine& engine() { return host->engine(); }
  AdsMediation& mediation() { return engine().Service<AdsMediation>(); }
  AdLog& adLog() { return engine().Service<AdLog>(); }
  double Now() { return engine().time().realTimeSinceStartUp; }

  // Initialises the package and steps until it has answered and the first loads are in.
  void Initialise() {
    bool done = false;
    mediation().Initialise([&](bool) { done = true; });
    ASSERT_TRUE(host->RunUntil([&] { return done; }, 5));
    host->RunFor(2);
  }

  // A click at the centre of `r` (screen pixels), between frames as a host delivers it.
  void ClickAt(Rect r) {
    engine().Service<UiService>().PointerClick(r.x + r.width / 2, r.y + r.height / 2);
  }

  TempDir dir{"tarnel-ads"};
  std::unique_ptr<HeadlessHost> host;
  std::shared_ptr<SimulatedAdNetwork> network;
};

}  // namespace tarnel::test
