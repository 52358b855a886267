#include <tarnel/game/PluginsExt/StoreView.h>

#include <gtest/gtest.h>

#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/game/Common/AbstractMenu2D.h>
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

struct StoreViewTest : WidgetScene {
  const std::vector<std::string>& Opened() {
    return engine.Service<tarnel::Application>().openedUrls();
  }
};

struct LinkCase {
  const char* operation;
  std::u16string appId, second;
  std::vector<std::string> opened;
};

struct StoreLinks : ::testing::WithParamInterface<LinkCase>, StoreViewTest {};

TEST_P(StoreLinks, OpenTheStoresDeepLinkWithTheArgumentsAsTheyAre) {
  const LinkCase& c = GetParam();
  if (std::string_view(c.operation) == "rate")
    StoreView::RateGame(c.appId, c.second);
  else
    StoreView::MoreGame(c.appId, c.second);
  EXPECT_EQ(Opened(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Links, StoreLinks,
    ::testing::Values(
        LinkCase{"rate", u"com.example.run", u"gp", {"market://details?id=com.example.run"}},
        LinkCase{"rate", u"com.example.run", u"amazon", {"amzn://apps/android?p=com.example.run"}},
        LinkCase{"rate", u"com.example.run", u"GP", {"amzn://apps/android?p=com.example.run"}},
        LinkCase{"rate", u"", u"gp", {}}, LinkCase{"rate", u"com.example.run", u"", {}},
        LinkCase{"rate", u" a b", u"gp", {"market://details?id= a b"}},
        LinkCase{
            "more", u"com.example.run", u"", {"amzn://apps/android?p=com.example.run&showAll=1"}},
        LinkCase{"more", u"", u"", {"amzn://apps/android?p=&showAll=1"}},
        LinkCase{"more", u"com.example.run", u"Acme Games", {"market://search?q=pub:Acme Games"}}));

TEST_F(StoreViewTest, TheInstanceLivesOnItsOwnObjectKeptAcrossSceneLoads) {
  StoreView* view = StoreView::GetInstance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->sceneObject()->name(), "#StoreView");
  EXPECT_EQ(StoreView::GetInstance(), view);
  engine.RegisterScene("next", [](tarnel::Scene&) {});
  engine.LoadSceneAsync(0);
  host.Step();
  EXPECT_EQ(StoreView::Instance.get(), view);

  engine.Destroy(view->sceneObject());
  host.Step();
  EXPECT_FALSE(StoreView::Instance);
  EXPECT_NE(StoreView::GetInstance(), nullptr) << "made again on demand";
}

TEST_F(StoreViewTest, RateGameUsesThisGamesStoreIdentifierWithoutItsStoredBlank) {
  StoreView::RateGame();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"market://details?id=com.tarnel.game"}));
}

TEST_F(StoreViewTest, MoreGameSearchesTheDeveloperOfTheBuildSettings) {
  StoreView::MoreGame();
  StoreView::MoreGame(u"", u"Acme");
  EXPECT_EQ(Opened(), (std::vector<std::string>{"market://search?q=pub:Tarnel",
                                                "market://search?q=pub:Acme"}));
}

TEST_F(StoreViewTest, MenuActionsGoToTheStore) {
  struct Menu : AbstractMenu2D {};
  auto* menu = engine.CreateSceneObject("menu")->AddComponent<Menu>();
  menu->RateGame();
  menu->MoreGame();
  EXPECT_EQ(Opened().size(), 2u);
}

struct IntCase {
  std::u16string text;
  int32_t value;
};

struct StringToInt : ::testing::TestWithParam<IntCase> {};

TEST_P(StringToInt, ParsesTrimmedDecimalsWithFallbacks) {
  EXPECT_EQ(StoreView::StringToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, StringToInt,
                         ::testing::Values(IntCase{u"  42 ", 42}, IntCase{u"word", 0},
                                           IntCase{u"", -1}, IntCase{u"   ", 0},
                                           IntCase{u"-17", -17}, IntCase{u"+5", 5},
                                           IntCase{u"+-5", 0}, IntCase{u"12a", 0},
                                           IntCase{u"99999999999", 0},
                                           IntCase{u"\t2147483647\n", 2147483647}));

}  // namespace
}  // namespace widgets_test
