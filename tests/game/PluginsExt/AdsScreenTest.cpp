// The ads a player sees on the way from start-up to the menu and back from play, drawn by the
// default simulated network into the headless host's frames, compared with checked-in
// pictures (TARNEL_UPDATE_GOLDEN=1 rewrites them; look at them before committing).

#include <gtest/gtest.h>

#include <string>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/render/ScreenCapture.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/CumulativeCounter.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include "tests/engine/support/Golden.h"
#include "tests/game/PluginsExt/AdsControllerScene.h"

using tarnel::AdFormat;
using tarnel::AdPosition;

namespace {

using namespace tarnel::game;

// What the menu does on entering state 0.
class MenuStateZero : public tarnel::Component {
 protected:
  void OnStart() override { AdsController::AdsBannerShow(true, AdPosition::Bottom); }
};

void Screen(tarnel::Scene&, tarnel::Engine& engine, const char* title, tarnel::Color colour) {
  tarnel::SceneObject* canvas = engine.CreateSceneObject("Canvas");
  canvas->AddComponent<tarnel::RectTransform>();
  canvas->AddComponent<tarnel::Canvas>();
  tarnel::SceneObject* back = canvas->CreateChild("background");
  back->AddComponent<tarnel::RectTransform>()->SetAnchors({0, 0}, {1, 1});
  back->AddComponent<tarnel::Image>()->color = colour;
  tarnel::SceneObject* label = canvas->CreateChild("title");
  auto* rt = label->AddComponent<tarnel::RectTransform>();
  rt->SetAnchors({0, 0.6f}, {1, 0.8f});
  auto* text = label->AddComponent<tarnel::Text>();
  text->text = tarnel::ToUtf16(title);
  text->fontSize = 96;
  text->fontStyle = tarnel::FontStyle::Bold;
  text->color = {1, 1, 1, 1};
  text->alignment = tarnel::TextAnchor::MiddleCenter;
}

class AdsScreenTest : public AdsControllerScene {
 protected:
  tarnel::Texture2D Frame() {
    return tarnel::CaptureFramebuffer(engine().Service<tarnel::RenderService>().framebuffer());
  }
  // The game manager's return to the menu: the shared counter, then the menu scene.
  void ReturnToMenu(std::function<void()> closed) {
    counter.Increase();
    if (counter.IsReady()) AdsController::s_ShowInterstitial(0, std::move(closed));
    engine().LoadSceneAsync("menu");
  }

  CumulativeCounter counter{0, 2};
};

TEST_F(AdsScreenTest, MenuBannerAfterStartUpAndAnInterstitialAtTheSecondAdvance) {
  online_test::Saved<std::optional<std::u16string>> server{Globals::__AD_SERVER};
  Globals::__AD_SERVER = u"http://127.0.0.1:1";  // offline: the initial percentages apply
  host = std::make_unique<tarnel::HeadlessHost>(tarnel::EngineOptions{
      .dataFolder = dir.Path(), .screenWidth = kWidth, .screenHeight = kHeight});
  tarnel::Engine& e = engine();
  e.RegisterScene("loading", [&e](tarnel::Scene& s) {
    Screen(s, e, "Loading", {0.1f, 0.1f, 0.1f, 1});
    e.CreateSceneObject("Ads")->AddComponent<AdsController>();
  });
  e.RegisterScene("menu", [&e](tarnel::Scene& s) {
    Screen(s, e, "Menu", {0.2f, 0.45f, 0.7f, 1});
    e.CreateSceneObject("Menu")->AddComponent<MenuStateZero>();
  });
  e.RegisterScene("play", [&e](tarnel::Scene& s) { Screen(s, e, "Play", {0.2f, 0.6f, 0.3f, 1}); });
  AdsController::onInitAd.Add([&e] { e.LoadSceneAsync(1); });
  ASSERT_TRUE(e.LoadScene(0));

  // Start-up: the menu comes once the package has initialised; the banner once the
  // configuration request is over and a banner has loaded.
  ASSERT_TRUE(host->RunUntil([&] { return e.Find("Menu") != nullptr; }, 3));
  auto* ads = dynamic_cast<tarnel::SimulatedAdNetwork*>(&e.Service<tarnel::AdNetwork>());
  ASSERT_NE(ads, nullptr) << "the default network is the simulated one";
  ASSERT_TRUE(host->RunUntil([] { return AdsController::s_bRequireFinsihed; }, 10));
  e.LoadSceneAsync("menu");  // the menu entering state 0 now that banners may show
  ASSERT_TRUE(host->RunUntil([&] { return ads->bannerVisible(AdFormat::Banner); }, 3));
  host->Step();
  const tarnel::Texture2D menu = Frame();

  // Play, pause (first advance), resume, return to the menu (second advance).
  e.LoadSceneAsync("play");
  host->RunFor(1);
  counter.Increase();
  AdsController::AdsBannerShow(true, AdPosition::Bottom);
  host->RunFor(1);
  AdsController::AdsBannerShow(false, AdPosition::Bottom);
  int closed = 0;
  ReturnToMenu([&] { ++closed; });
  host->Step();
  host->Step();
  ASSERT_EQ(ads->fullScreenShowing(), AdFormat::Interstitial);
  host->RunFor(2);
  const tarnel::Texture2D countdown = Frame();
  ASSERT_TRUE(host->RunUntil([&] { return ads->closeEnabled(); }, 10));
  host->Step();
  const tarnel::Texture2D closable = Frame();
  EXPECT_EQ(closed, 0);
  ClickAt(ads->layout().closeButton);
  host->Step();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads->fullScreenShowing());
  EXPECT_TRUE(ads->bannerVisible(AdFormat::Banner)) << "the menu's banner is back in view";

  // The close control replaces the countdown in the top-right corner.
  const tarnel::Rect box = ads->layout().closeButton;
  const tarnel::Color32 centre =
      closable.GetPixel32(static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + 4));
  EXPECT_GT(centre.r, 200) << "the close control is a white button";

  tarnel::test::ExpectMatchesGolden(menu, "ads_menu_banner.png");
  tarnel::test::ExpectMatchesGolden(countdown, "ads_interstitial_countdown.png");
}

}  // namespace
