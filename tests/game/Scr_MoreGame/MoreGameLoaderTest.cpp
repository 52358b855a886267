/*
 * Covers how the cached catalogue is turned into a list of games and how that switches on the
 * buttons leading to it. The loader waits until HasGames is true, parses the file found through
 * the checker's LocalPath and appleUrl, and stores the result in the static GameList. Buttons are
 * registered with the loader directly or through a MoreGameObserver and become active once a
 * non-empty list is there and bSwitch is on. The last test turns to the icon badges, which depend
 * on stored settings and not on the list.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameLoader.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/game/Scr_MoreGame/MoreGameIcon.h>
#include <tarnel/game/Scr_MoreGame/MoreGameObserver.h>
#include <tarnel/game/Scr_MoreGame/RateGameIcon.h>
#include "tests/game/OnlineScene.h"

using online_test::Saved;

namespace {

using namespace tarnel::game;

constexpr std::string_view kTwoGames =
    R"([{"title_en":"Rocket","apple_id":"1"},{"title_en":"Maze","apple_id":"2"}])";

// A loader with a cache folder of its own: the catalogue file is written straight into it, as
// the check of an earlier run would have left it.
class MoreGameLoaderTest : public online_test::OnlineScene {
 protected:
  void SetUp() override {
    // The flags and the list are static and would otherwise carry over from the test before; a
    // GameList left in place would be reused without reading the file.
    MoreGameChecker::HasGames = false;
    MoreGameLoader::GameList.reset();
    MoreGameLoader::bSwitch = true;
    StartEngine();
    cache = online_test::TestFolder("cache");
    std::filesystem::create_directories(cache);
    MoreGameChecker::LocalPath = tarnel::ToUtf16(cache.string());
    // Only the last segment matters here: it gives the name games.json, under which WriteCatalogue
    // stores the file.
    MoreGameChecker::appleUrl = u"http://127.0.0.1:1/moregame/games.json";
  }

  void WriteCatalogue(std::string_view json) {
    // The file is written before HasGames is raised, because the flag is what tells a waiting
    // loader that there is something to read.
    online_test::WriteFile(cache / "games.json", json);
    MoreGameChecker::HasGames = true;
  }
  MoreGameLoader* Loader() {
    return engine().CreateSceneObject("Loader")->AddComponent<MoreGameLoader>();
  }
  tarnel::SceneObject* Button(const std::string& name) {
    tarnel::SceneObject* button = engine().CreateSceneObject(name);
    // Buttons start inactive, so one found active later was switched on by the code under test.
    button->SetActive(false);
    return button;
  }
  bool Loaded() {
    // An empty catalogue also counts as loaded, since the optional then holds an empty vector. A
    // catalogue that fails to parse leaves it unset, so tests of that case wait for the log line
    // instead.
    return RunUntil([] { return MoreGameLoader::GameList.has_value(); }, 5);
  }

  Saved<std::optional<std::u16string>> m_path{MoreGameChecker::LocalPath};
  Saved<std::u16string> m_url{MoreGameChecker::appleUrl};
  Saved<bool> m_has{MoreGameChecker::HasGames};
  Saved<bool> m_switch{MoreGameLoader::bSwitch};
  Saved<std::optional<std::vector<tarnel::JsonListRecord>>> m_list{MoreGameLoader::GameList};
  Saved<tarnel::Ref<MoreGameLoader>> m_instance{MoreGameLoader::Instance};
  std::filesystem::path cache;
};

TEST_F(MoreGameLoaderTest, ButtonsRegisteredBeforeAndAfterTheLoadAreSwitchedOn) {
  tarnel::LogCapture log;
  WriteCatalogue(kTwoGames);
  MoreGameLoader* loader = Loader();
  tarnel::SceneObject* early = Button("Early");
  loader->RegisterLisenter(early);
  loader->RegisterLisenter(early);
  EXPECT_FALSE(early->ownActive());
  ASSERT_TRUE(Loaded());
  // One more frame lets the loader switch on the buttons that were registered while it was still
  // waiting.
  m_host->Step();
  EXPECT_TRUE(early->ownActive());
  EXPECT_EQ(MoreGameLoader::GameList->size(), 2u);
  EXPECT_EQ(MoreGameLoader::GameList->at(1).at(u"title_en"), u"Maze");
  EXPECT_EQ(log.Count("Load MoreGame Done!"), 1u);

  tarnel::SceneObject* late = Button("Late");
  loader->RegisterLisenter(late);
  // No frame is stepped in between: with the list already loaded, registering switches the button
  // on within the call.
  EXPECT_TRUE(late->ownActive());

  // A loader of a later scene reuses the list without reading the file again.
  std::filesystem::remove(cache / "games.json");
  auto* observer = engine().CreateSceneObject("Screen")->AddComponent<MoreGameObserver>();
  tarnel::SceneObject* third = Button("Third");
  observer->moreButtons.push_back(third);
  Loader();
  m_host->StepFrames(2);
  EXPECT_TRUE(third->ownActive());
  EXPECT_EQ(log.Count("Load MoreGame Done!"), 1u);
}

TEST_F(MoreGameLoaderTest, WithTheSwitchOffNothingIsEverSwitchedOn) {
  MoreGameLoader::bSwitch = false;
  WriteCatalogue(kTwoGames);
  MoreGameLoader* loader = Loader();
  tarnel::SceneObject* button = Button("B");
  loader->RegisterLisenter(button);
  // The switch does not stop the load; it only keeps buttons hidden, even when ShowButton is
  // called directly.
  ASSERT_TRUE(Loaded());
  m_host->Step();
  loader->ShowButton();
  loader->RegisterLisenter(Button("C"));
  EXPECT_FALSE(button->ownActive());
}

TEST_F(MoreGameLoaderTest, AnEmptyCatalogueShowsNothingAndLogsNothing) {
  WriteCatalogue("[]");
  tarnel::LogCapture log;
  MoreGameLoader* loader = Loader();
  tarnel::SceneObject* button = Button("B");
  loader->RegisterLisenter(button);
  ASSERT_TRUE(Loaded());
  m_host->Step();
  EXPECT_TRUE(MoreGameLoader::GameList->empty());
  EXPECT_FALSE(button->ownActive());
  EXPECT_EQ(log.Count("[MoreGame]"), 0u);
}

TEST_F(MoreGameLoaderTest, ACatalogueThatIsNotAListIsLoggedAndChangesNothing) {
  // Valid JSON, but an object where a list is expected.
  WriteCatalogue(R"({"title_en":"x"})");
  tarnel::LogCapture log;
  Loader();
  EXPECT_TRUE(RunUntil([&] { return log.Contains("not a list of games"); }, 5));
  EXPECT_FALSE(MoreGameLoader::GameList);
}

TEST_F(MoreGameLoaderTest, WithoutGamesTheLoaderPollsEveryThreeSecondsAndReadsNothing) {
  // Written directly and not with WriteCatalogue, so HasGames stays false although a readable file
  // exists. The loader must go by the flag, not by the file.
  online_test::WriteFile(cache / "games.json", kTwoGames);
  MoreGameLoader* loader = Loader();
  m_host->RunFor(10);
  EXPECT_TRUE(loader->waiting());
  EXPECT_FALSE(MoreGameLoader::GameList);
  // The check reports games later: the next poll, at most 3 s on, loads them.
  MoreGameChecker::HasGames = true;
  // One full polling interval of 3 s plus a small margin, so the next poll falls inside it
  // wherever the last one was.
  m_host->RunFor(3.05);
  EXPECT_FALSE(loader->waiting());
  EXPECT_TRUE(Loaded());
}

TEST_F(MoreGameLoaderTest, BadgesGoOnceTheirStoredKeyIsOne) {
  tarnel::StoredSettings::SetInt("rate_game_icon", 1);
  // The value 2 shows that the badge goes at exactly 1, not at just any stored value.
  tarnel::StoredSettings::SetInt("more_game_icon", 2);
  auto* rate = engine().CreateSceneObject("Rate")->AddComponent<RateGameIcon>();
  auto* more = engine().CreateSceneObject("More")->AddComponent<MoreGameIcon>();
  m_host->Step();
  EXPECT_FALSE(rate->sceneObject()->ownActive());
  EXPECT_TRUE(more->sceneObject()->ownActive());

  tarnel::StoredSettings::SetInt("more_game_icon", 1);
  m_host->Step();
  // The changed setting is not noticed by itself. The icon reads it again only when shouldUpdate
  // is raised, and lowers the flag once it has done so.
  EXPECT_TRUE(more->sceneObject()->ownActive());
  MoreGameIcon::shouldUpdate = true;
  m_host->Step();
  EXPECT_FALSE(MoreGameIcon::shouldUpdate);
  EXPECT_FALSE(more->sceneObject()->ownActive());
}

}  // namespace
