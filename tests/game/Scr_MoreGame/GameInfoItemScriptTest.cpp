/*
 * Checks how a row of the game info page turns a catalogue record into a title, a description, a
 * store address and an icon. Init sets the texts and the address at once, while the icon arrives
 * later, so the tests run the engine until a texture or a log line appears. An icon comes from the
 * folder named by MoreGameChecker::LocalPath if it is cached there, otherwise from the loopback
 * server, and the requests counted in the log tell the two apart. Language, cache path and game
 * list are static, so a Saved object is held for each.
 */
#include <tarnel/game/Scr_MoreGame/GameInfoItemScript.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/RawImage.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Scr_MoreGame/GameInfoPage.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/game/Scr_MoreGame/MoreGameLoader.h>
#include "tests/game/OnlineScene.h"

using online_test::LoopbackServer;
using online_test::Saved;
using Language = tarnel::game::GTXTStorageLoc::ELanguage;

namespace {

using namespace tarnel::game;

// Rows of the game info page against the reference server's static folder, which holds the
// sample catalogue's icons.
class GameInfoItemTest : public online_test::OnlineScene {
 protected:
  // The cache path has to be set before a row's Init, which looks for the icon there. The
  // fixture's Saved members already exist at this point, since gtest constructs the fixture before
  // it calls SetUp.
  void SetUp() override {
    StartEngine();
    engine().Service<tarnel::Application>().SetDesktopOpening(false);
    cache = online_test::TestFolder("cache");
    std::filesystem::create_directories(cache);
    MoreGameChecker::LocalPath = tarnel::ToUtf16(cache.string());
    server = &StartServer();
    const std::filesystem::path icons = server->StaticDir() / "moregame" / "icons";
    std::filesystem::create_directories(icons);
    std::filesystem::copy_file(
        std::filesystem::path(TARNEL_SOURCE_DIR) / "assets/moregame/icons/rocket.png",
        icons / "rocket.png");
    // Served like a real icon but impossible to decode, which makes it a different failure from
    // missing.png, a name the server has no file for.
    online_test::WriteFile(icons / "broken.png", "not a picture");
  }

  // Init writes straight into these three components, so they are attached before the row is
  // handed out.
  GameInfoItemScript* Row() {
    tarnel::SceneObject* row = engine().CreateSceneObject("Row");
    auto* item = row->AddComponent<GameInfoItemScript>();
    item->m_Title = row->CreateChild("Title")->AddComponent<tarnel::Text>();
    item->m_Desc = row->CreateChild("Desc")->AddComponent<tarnel::Text>();
    item->m_RawImage = row->CreateChild("Icon")->AddComponent<tarnel::RawImage>();
    return item;
  }
  // The gaps are deliberate: there is no text for zh_tw or ar, and jp has a title but no
  // description, so the fallback to English can be seen for each text. The icon address contains
  // the server's own, so this works only after SetUp has started the server.
  tarnel::JsonListRecord Game(const std::string& icon) {
    return {{u"title_en", u"Rocket Hop"},
            {u"title_zh", u"\u706B\u7BAD"},
            {u"title_de", u"Raketenh\u00FCpfer"},
            {u"title_jp", u"\u30ED\u30B1\u30C3\u30C8"},
            {u"desc_en", u"Hop."},
            {u"desc_zh", u"\u8DF3"},
            {u"desc_de", u"H\u00FCpf."},
            {u"apple_id", u"1000000001"},
            {u"icon", server->Address() + u"/moregame/icons/" + tarnel::ToUtf16(icon)}};
  }

  // Constructed before SetUp and the test bodies assign to these statics.
  Saved<std::optional<std::u16string>> m_path{MoreGameChecker::LocalPath};
  Saved<Language> m_language{GTXTStorageLoc::languageType};
  LoopbackServer* server = nullptr;
  std::filesystem::path cache;
};

TEST_F(GameInfoItemTest,
       EachLanguageTakesItsOwnTextsWhereThereAreAndOnlyChineseTheChinaStorefront) {
  struct Case {
    Language language;
    std::u16string title, desc, store;
  };
  // For jp the record has title_jp but no desc_jp, so the title is Japanese and the description is
  // the English "Hop.". zh_tw does not borrow the zh texts and gets the us storefront, not cn.
  const Case cases[] = {
      {Language::zh, u"\u706B\u7BAD", u"\u8DF3", u"https://apps.apple.com/cn/app/id1000000001"},
      {Language::zh_tw, u"Rocket Hop", u"Hop.", u"https://apps.apple.com/us/app/id1000000001"},
      {Language::ar, u"Rocket Hop", u"Hop.", u"https://apps.apple.com/us/app/id1000000001"},
      // Texts named after the language's table where the record has them, each on its own.
      {Language::de, u"Raketenh\u00FCpfer", u"H\u00FCpf.",
       u"https://apps.apple.com/us/app/id1000000001"},
      {Language::jp, u"\u30ED\u30B1\u30C3\u30C8", u"Hop.",
       u"https://apps.apple.com/us/app/id1000000001"},
  };
  for (const Case& c : cases) {
    // Set before Init, which picks the texts and the storefront by the current language.
    GTXTStorageLoc::languageType = c.language;
    GameInfoItemScript* row = Row();
    row->Init(Game("rocket.png"));
    EXPECT_EQ(row->m_Title->text, c.title);
    EXPECT_EQ(row->m_Desc->text, c.desc);
    EXPECT_EQ(row->m_AppleIdUrl, c.store);
    row->View();
    // The engine is shared by all the cases, so the last entry is the one this row's View added.
    EXPECT_EQ(engine().Service<tarnel::Application>().openedUrls().back(), tarnel::ToUtf8(c.store));
  }
}

TEST_F(GameInfoItemTest, TheSecondDisplayReadsTheIconFromTheCache) {
  tarnel::LogCapture log;
  GameInfoItemScript* first = Row();
  first->Init(Game("rocket.png"));
  ASSERT_TRUE(RunUntil([&] { return first->m_RawImage->texture != nullptr; }));
  EXPECT_EQ(first->m_RawImage->texture->width(), 256);
  // The file must be in the cache before the second row is created, or that row would have to go
  // to the network too.
  EXPECT_TRUE(std::filesystem::exists(cache / "rocket.png"));
  // The server logs a request after answering it.
  ASSERT_TRUE(RunUntil([&] { return log.Count("GET /moregame/icons/rocket.png ") >= 1; }));

  GameInfoItemScript* second = Row();
  second->Init(Game("rocket.png"));
  ASSERT_TRUE(RunUntil([&] { return second->m_RawImage->texture != nullptr; }));
  EXPECT_EQ(second->m_RawImage->texture->height(), 256);
  // Still one request after two displays: the second texture came from the cached file.
  EXPECT_EQ(log.Count("GET /moregame/icons/rocket.png "), 1u);
}

TEST_F(GameInfoItemTest, AMissingOrUndecodableIconLeavesNoIconAndNoFileAndIsLogged) {
  // Each round has its own LogCapture, so the counts below start again from zero for the second
  // icon.
  for (const std::string icon : {"missing.png", "broken.png"}) {
    SCOPED_TRACE(icon);
    tarnel::LogCapture log;
    GameInfoItemScript* row = Row();
    row->Init(Game(icon));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("icon "); }));
    // Lets work still under way finish, so that a texture or file arriving late would be caught by
    // the checks that follow.
    RunUntilIdle();
    EXPECT_EQ(row->m_RawImage->texture, nullptr);
    EXPECT_FALSE(std::filesystem::exists(cache / icon));
    // The next display asks the network again.
    Row()->Init(Game(icon));
    // The server logs a request after answering it.
    const std::string request = "GET /moregame/icons/" + icon + " ";
    // The text "icon " with its blank does not match the "icons/" in a request line, so it counts
    // failure messages only. One failure and one request per display make two of each, which shows
    // that the failure itself is not cached.
    ASSERT_TRUE(RunUntil([&] { return log.Count("icon ") >= 2 && log.Count(request) >= 2; }));
    EXPECT_EQ(log.Count(request), 2u);
  }
}

TEST_F(GameInfoItemTest, ARecordWithoutAKeyStopsThereAndLogsIt) {
  tarnel::LogCapture log;
  tarnel::JsonListRecord record = Game("rocket.png");
  // Init works through title, description, store address and icon in that order. Without apple_id
  // it stops at the third, so the texts are set while the address stays empty and the icon is
  // never asked for.
  record.erase(u"apple_id");
  GameInfoItemScript* row = Row();
  row->Init(record);
  EXPECT_EQ(row->m_Title->text, u"Rocket Hop");
  EXPECT_EQ(row->m_Desc->text, u"Hop.");
  EXPECT_EQ(row->m_AppleIdUrl, u"");
  EXPECT_TRUE(log.Contains("has no 'apple_id'"));
  // Without this wait the missing texture would prove nothing, as an icon never appears straight
  // after Init.
  RunUntilIdle();
  EXPECT_EQ(row->m_RawImage->texture, nullptr);
}

TEST_F(GameInfoItemTest, ThePageGivesItsRowsTheLoadedGamesAndSwitchesOffTheRest) {
  Saved<std::optional<std::vector<tarnel::JsonListRecord>>> list{MoreGameLoader::GameList};
  auto* page = engine().CreateSceneObject("Page")->AddComponent<GameInfoPage>();
  // Three rows for two games: rows 0 and 1 are filled, and row 2 is left over to be switched off.
  for (int i = 0; i < 3; ++i) page->m_Items.push_back(Row());
  page->Fill();  // nothing loaded yet
  EXPECT_EQ(page->m_Items[0]->m_Title->text, u"");
  MoreGameLoader::GameList = std::vector{Game("rocket.png"), Game("rocket.png")};
  page->Fill();
  EXPECT_EQ(page->m_Items[1]->m_Title->text, u"Rocket Hop");
  EXPECT_TRUE(page->m_Items[1]->sceneObject()->ownActive());
  EXPECT_FALSE(page->m_Items[2]->sceneObject()->ownActive());
}

// Icon addresses come from the downloaded catalogue: one that names a local file is never
// read (not even a pipe that would hold the frame in open() for ever), and nothing local is
// copied into the cache.
TEST_F(GameInfoItemTest, AnIconAddressNamingALocalFileReadsNothing) {
  const std::filesystem::path outside = online_test::TestFolder("outside");
  std::filesystem::create_directories(outside);
  std::filesystem::copy_file(
      std::filesystem::path(TARNEL_SOURCE_DIR) / "assets/moregame/icons/rocket.png",
      outside / "local.png");
  // Opening a pipe for reading blocks until something opens it for writing, and nothing here does,
  // so a row that tried to read it would hang the test.
  ASSERT_EQ(::mkfifo((outside / "pipe.png").c_str(), 0600), 0);
  // The first element is spelled as std::string because the loop deduces one type for the whole
  // list, and the other two are already strings. local.png is a valid picture, so if it were read
  // it would show up as a texture.
  for (const std::string& url :
       {std::string("file:///etc/passwd"), "file://" + (outside / "local.png").string(),
        "file://" + (outside / "pipe.png").string()}) {
    SCOPED_TRACE(url);
    tarnel::LogCapture log;
    tarnel::JsonListRecord record = Game("rocket.png");
    record[u"icon"] = tarnel::ToUtf16(url);
    GameInfoItemScript* row = Row();
    row->Init(record);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("only http and https addresses"); }, 5));
    RunUntilIdle();
    EXPECT_EQ(row->m_RawImage->texture, nullptr);
    // Counts whatever is in the cache and not one expected name, so a copy stored under any file
    // name would be noticed.
    size_t cached = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(cache)) ++cached;
    EXPECT_EQ(cached, 0u);
  }
}

// A cache entry that is not a regular file of its own (a pipe, a link out of the cache) is no
// cache hit: the icon comes from the web, and the entry is never opened.
TEST_F(GameInfoItemTest, ACacheEntryThatIsNotARegularFileIsNeverOpened) {
  const std::filesystem::path outside = online_test::TestFolder("outside") / "elsewhere.png";
  std::filesystem::create_directories(outside.parent_path());
  std::filesystem::copy_file(
      std::filesystem::path(TARNEL_SOURCE_DIR) / "assets/moregame/icons/rocket.png", outside);
  // ASSERT_EQ needs a function that returns void, and on failure it leaves only the lambda, not
  // the test.
  const std::function<void(const std::filesystem::path&)> entries[] = {
      [](const std::filesystem::path& entry) { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); },
      [&](const std::filesystem::path& entry) { std::filesystem::create_symlink(outside, entry); }};
  for (size_t i = 0; i < std::size(entries); ++i) {
    SCOPED_TRACE(i);
    // mkfifo and create_symlink both fail if the path exists, and the first round leaves an entry
    // behind. In that first round there is nothing to remove, which is not an error.
    std::filesystem::remove(cache / "rocket.png");
    entries[i](cache / "rocket.png");
    tarnel::LogCapture log;
    GameInfoItemScript* row = Row();
    row->Init(Game("rocket.png"));
    // The link leads to a valid picture, so a texture alone does not show where the icon came
    // from; the single request checked next does.
    ASSERT_TRUE(RunUntil([&] { return row->m_RawImage->texture != nullptr; }, 5));
    // The server logs a request after answering it.
    EXPECT_TRUE(RunUntil([&] { return log.Count("GET /moregame/icons/rocket.png ") == 1; }, 5));
  }
}

}  // namespace
