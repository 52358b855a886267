/*
 * Checks which store links the game opens for rating it or showing more games, and how StoreView
 * turns text into numbers. Calls go through static methods, and the addresses they open are read
 * back from the list that the Application service records, so no store is needed. Other tests
 * cover the view's own object, which is made on demand and survives scene loads, and the defaults
 * taken from the build settings when no arguments are given.
 */
#include <tarnel/game/PluginsExt/StoreView.h>

#include <gtest/gtest.h>

#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/game/Common/AbstractMenu2D.h>
#include "tests/game/Common/WidgetScene.h"
#include "tests/support/CaseName.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

struct StoreViewTest : WidgetScene {
  const std::vector<std::string>& Opened() {
    return engine.Service<tarnel::Application>().openedUrls();
  }
};

// The field second is the store name for "rate" and the publisher for "more". An empty opened list
// means that no link may be opened.
struct LinkCase {
  const char* name;
  const char* operation;
  std::u16string appId, second;
  std::vector<std::string> opened;
};

struct StoreLinks : ::testing::WithParamInterface<LinkCase>, StoreViewTest {};

TEST_P(StoreLinks, OpenTheStoresDeepLinkWithTheArgumentsAsTheyAre) {
  const LinkCase& c = GetParam();
  // Wrapped in a string_view because comparing two const char pointers would compare addresses,
  // not text.
  if (std::string_view(c.operation) == "rate")
    StoreView::RateGame(c.appId, c.second);
  else
    StoreView::MoreGame(c.appId, c.second);
  EXPECT_EQ(Opened(), c.opened);
}

// The store name is matched by case: "gp" opens the Play link, but "GP" falls through to Amazon.
// Rating needs both arguments, whereas "more" without a publisher opens the Amazon link even when
// the id is empty. Blanks are passed on unescaped.
INSTANTIATE_TEST_SUITE_P(
    Links, StoreLinks,
    ::testing::Values(
        LinkCase{"RateOnPlay",
                 "rate",
                 u"com.example.run",
                 u"gp",
                 {"market://details?id=com.example.run"}},
        LinkCase{"RateOnAmazon",
                 "rate",
                 u"com.example.run",
                 u"amazon",
                 {"amzn://apps/android?p=com.example.run"}},
        LinkCase{"RateWithUpperCaseGp",
                 "rate",
                 u"com.example.run",
                 u"GP",
                 {"amzn://apps/android?p=com.example.run"}},
        LinkCase{"RateWithoutAppId", "rate", u"", u"gp", {}},
        LinkCase{"RateWithoutStore", "rate", u"com.example.run", u"", {}},
        LinkCase{"RateWithBlanksInTheId", "rate", u" a b", u"gp", {"market://details?id= a b"}},
        LinkCase{"MoreOnAmazon",
                 "more",
                 u"com.example.run",
                 u"",
                 {"amzn://apps/android?p=com.example.run&showAll=1"}},
        LinkCase{"MoreWithoutAppId", "more", u"", u"", {"amzn://apps/android?p=&showAll=1"}},
        LinkCase{"MoreOfAPublisher",
                 "more",
                 u"com.example.run",
                 u"Acme Games",
                 {"market://search?q=pub:Acme Games"}}),
    tarnel::test::NamedBy(&LinkCase::name));

TEST_F(StoreViewTest, TheInstanceLivesOnItsOwnObjectKeptAcrossSceneLoads) {
  // A Ref: a view that did not survive the scene load reads null instead of dangling.
  tarnel::Ref<StoreView> view = StoreView::GetInstance();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->sceneObject()->name(), "#StoreView");
  EXPECT_EQ(StoreView::GetInstance(), view.get());
  engine.RegisterScene("next", [](tarnel::Scene&) {});
  engine.LoadSceneAsync(0);
  host.Step();
  ASSERT_TRUE(view) << "the view went with the scene";
  EXPECT_EQ(StoreView::Instance.get(), view.get());

  // Once its object is destroyed, Instance reads null rather than dangling, and the next
  // GetInstance builds a new view.
  engine.Destroy(view->sceneObject());
  host.Step();
  EXPECT_FALSE(StoreView::Instance);
  EXPECT_NE(StoreView::GetInstance(), nullptr) << "made again on demand";
}

// The configured identifier starts with a blank, which would end up in the link if it were not
// trimmed here; RateGame with an explicit id leaves blanks alone.
TEST_F(StoreViewTest, RateGameUsesThisGamesStoreIdentifierWithoutItsStoredBlank) {
  StoreView::RateGame();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"market://details?id=com.tarnel.game"}));
}

// Without arguments the developer name from the settings is searched. A given publisher takes
// precedence, even with an empty app id.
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
  const char* name;
  std::u16string text;
  int32_t value;
};

struct StringToInt : ::testing::TestWithParam<IntCase> {};

TEST_P(StringToInt, ParsesTrimmedDecimalsWithFallbacks) {
  EXPECT_EQ(StoreView::StringToInt(GetParam().text), GetParam().value);
}

// Empty text gives -1, but text of blanks alone gives 0, so the empty check comes before trimming.
// Anything that is not entirely a number gives 0, as does 99999999999, which exceeds 32 bits and
// is not clamped; 2147483647 is the largest value that still parses.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringToInt,
    ::testing::Values(IntCase{"Padded", u"  42 ", 42}, IntCase{"Word", u"word", 0},
                      IntCase{"Empty", u"", -1}, IntCase{"Blanks", u"   ", 0},
                      IntCase{"Negative", u"-17", -17}, IntCase{"Plus", u"+5", 5},
                      IntCase{"TwoSigns", u"+-5", 0}, IntCase{"TrailingLetter", u"12a", 0},
                      IntCase{"TooLarge", u"99999999999", 0},
                      IntCase{"IntMaxBetweenTabAndNewline", u"\t2147483647\n", 2147483647}),
    tarnel::test::NamedBy(&IntCase::name));

}  // namespace
}  // namespace widgets_test
