/*
 * Runs the catalogue check from start to end against a loopback server and a cache folder on disk.
 * Start imitates a fresh process by resetting the static state, then adds a checker and steps
 * until its routine has ended. The tests judge the outcome by HasGames, the cached files, the log
 * and the number of requests the server counted. The checker asks for the version first and
 * downloads the catalogue only when the cached pair does not match it. The cache folder and the
 * hit counts carry over from one Start to the next within a test, which is how a second run of the
 * game is played.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include "tests/engine/services/WebRequestTestPeer.h"
#include "tests/game/OnlineScene.h"

namespace fs = std::filesystem;
using online_test::LoopbackServer;
using online_test::ReadFile;
using online_test::Saved;
using online_test::TestFolder;
using online_test::WriteFile;

namespace {

using namespace tarnel::game;

constexpr std::string_view kCatalogue = R"([{"title_en":"Other","apple_id":"1","icon":"x"}])";

// Each test begins with version v1 and kCatalogue on the server. Tests that need another situation
// change the files or the static URLs before calling Start, since the check is already over when
// Start returns.
class MoreGameCheckerTest : public online_test::OnlineScene {
 protected:
  void SetUp() override {
    WriteFile(server.StaticDir() / "moregame" / "games.json", kCatalogue);
    WriteFile(server.StaticDir() / "moregame" / "games.ver", "v1");
    UseServer(server.Address());
  }

  void UseServer(const std::u16string& base) {
    MoreGameChecker::appleUrl = base + u"/moregame/games.json";
    MoreGameChecker::appleMd5Url = base + u"/moregame/games.ver";
  }

  // A start of the game: a new process state, an engine on the device's data folder and the
  // checker of the first scene, run until its check is over.
  MoreGameChecker* Start() {
    // These statics outlive the engine. Without clearing initialized, the new checker would stay
    // inert as in LaterCheckersStayInert, and a HasGames left true by an earlier run would hide a
    // failure.
    MoreGameChecker::initialized = false;
    MoreGameChecker::HasGames = false;
    MoreGameChecker::LocalPath.reset();
    StartEngine();
    MoreGameChecker* checker = AddChecker();
    EXPECT_TRUE(CheckOver(checker));
    return checker;
  }
  MoreGameChecker* AddChecker() {
    return engine().CreateSceneObject("MoreGame")->AddComponent<MoreGameChecker>();
  }
  bool CheckOver(MoreGameChecker* checker) {
    // The check runs as a routine owned by the checker, so a count of zero means it has finished,
    // whether it succeeded or failed.
    return RunUntil([&] { return engine().routines().CountOwnedBy(checker) == 0; });
  }

  fs::path Cache() const { return TestFolder("device") / "moregame"; }
  // The count runs on for the whole test and is not reset by Start, so expected values add up over
  // the runs.
  size_t Hits(const char* file) { return server->StaticHits(std::string("/moregame/") + file); }
  std::vector<std::string> CachedNames() const {
    std::vector<std::string> names;
    // A cache folder that was never created gives an empty list, which lets the tests of refused
    // names use the same check.
    if (fs::is_directory(Cache()))
      for (const auto& entry : fs::directory_iterator(Cache()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Initialised with the fixture, before SetUp runs, because SetUp writes into the server's folder
  // and reads its address.
  LoopbackServer& server = StartServer();
  // The Saved members are bound to the statics during construction, before SetUp and Start
  // overwrite them.
  Saved<std::optional<std::u16string>> m_path{MoreGameChecker::LocalPath};
  Saved<std::u16string> m_url{MoreGameChecker::appleUrl};
  Saved<std::u16string> m_md5Url{MoreGameChecker::appleMd5Url};
  Saved<bool> m_initialized{MoreGameChecker::initialized};
  Saved<bool> m_hasGames{MoreGameChecker::HasGames};
};

TEST_F(MoreGameCheckerTest, CatalogueIsFetchedOnlyWhenItsVersionChanges) {
  {
    tarnel::LogCapture log;
    Start();
    EXPECT_TRUE(MoreGameChecker::HasGames);
    EXPECT_TRUE(log.Contains("MoreGame check done!"));
    EXPECT_EQ(ReadFile(Cache() / "games.json"), kCatalogue);
    EXPECT_EQ(ReadFile(Cache() / "games.ver"), "v1");
    EXPECT_EQ(CachedNames(), (std::vector<std::string>{"games.json", "games.ver"}));
    EXPECT_EQ(Hits("games.ver"), 1u);
    EXPECT_EQ(Hits("games.json"), 1u);
    // The cache lies in the data folder, by an absolute path.
    ASSERT_TRUE(MoreGameChecker::GetLocalPath());
    EXPECT_TRUE(fs::path(tarnel::ToUtf8(*MoreGameChecker::GetLocalPath())).is_absolute());
    EXPECT_EQ(fs::path(tarnel::ToUtf8(*MoreGameChecker::GetLocalApple())), Cache() / "games.json");
  }
  {
    tarnel::LogCapture log;
    Start();
    EXPECT_TRUE(MoreGameChecker::HasGames);
    EXPECT_TRUE(log.Contains("allreay the latest! No need to update!"));
    // The version is asked for again on the second start, 1 + 1 = 2, while the catalogue count
    // stays at 1 because the cached v1 matches.
    EXPECT_EQ(Hits("games.ver"), 2u);
    EXPECT_EQ(Hits("games.json"), 1u);
  }
  const std::string newer = R"([{"title_en":"Newer"}])";
  WriteFile(server.StaticDir() / "moregame" / "games.json", newer);
  WriteFile(server.StaticDir() / "moregame" / "games.ver", "V1");  // compared with case
  Start();
  EXPECT_EQ(Hits("games.json"), 2u);
  EXPECT_EQ(ReadFile(Cache() / "games.json"), newer);
  EXPECT_EQ(ReadFile(Cache() / "games.ver"), "V1");
}

// With both URLs empty the version request fails, and as nothing was cached by an earlier run
// there is no catalogue to fall back on.
TEST_F(MoreGameCheckerTest, UnsetUrlsOfferNothingAndWriteNothing) {
  MoreGameChecker::appleUrl.clear();
  MoreGameChecker::appleMd5Url.clear();
  tarnel::LogCapture log;
  Start();
  EXPECT_FALSE(MoreGameChecker::HasGames);
  EXPECT_TRUE(log.Contains("check md5 failed: "));
  EXPECT_TRUE(CachedNames().empty());
  EXPECT_FALSE(MoreGameChecker::GetLocalApple());
}

TEST_F(MoreGameCheckerTest, CachedCatalogueStaysUsableWhenTheServerFails) {
  // The cached version v0 differs from the server's v1, so a version request that succeeded would
  // replace both files. Finding them unchanged shows that the failure left the cache alone.
  WriteFile(Cache() / "games.json", "[]");
  WriteFile(Cache() / "games.ver", "v0");
  // The order matters: the first pass still needs a running server to answer for the absent file,
  // and the second stops it for the rest of the test.
  for (const char* failure : {"missing version", "server down"}) {
    SCOPED_TRACE(failure);
    if (std::string(failure) == "server down") {
      StopEngine();  // its idle connection would hold up the server's stop
      server.Stop();
    } else {
      MoreGameChecker::appleMd5Url = server.Address() + u"/moregame/absent.ver";
    }
    tarnel::LogCapture log;
    Start();
    EXPECT_TRUE(MoreGameChecker::HasGames);
    EXPECT_TRUE(log.Contains("check md5 failed: "));
    EXPECT_EQ(ReadFile(Cache() / "games.json"), "[]");
  }
  // A failed catalogue download keeps the old one as well.
  MoreGameChecker::appleUrl = u"http://127.0.0.1:1/moregame/games.json";
  UseServer(u"http://127.0.0.1:1");
  Start();
  EXPECT_TRUE(MoreGameChecker::HasGames);
  EXPECT_EQ(ReadFile(Cache() / "games.ver"), "v0");
}

TEST_F(MoreGameCheckerTest, HalfACacheIsDownloadedAgain) {
  for (const char* kept : {"games.json", "games.ver"}) {
    SCOPED_TRACE(kept);
    // Each pass starts from an empty folder; otherwise the pair downloaded in the first pass would
    // complete the half cache of the second.
    fs::remove_all(Cache());
    // The version file alone is not read; a catalogue alone has no version to match.
    WriteFile(Cache() / kept, std::string(kept) == "games.ver" ? "v1" : "[]");
    // Hits add up over both passes, so each pass compares with its own starting count.
    const size_t before = Hits("games.json");
    Start();
    EXPECT_TRUE(MoreGameChecker::HasGames);
    EXPECT_EQ(Hits("games.json"), before + 1);
    EXPECT_EQ(ReadFile(Cache() / "games.json"), kCatalogue);
    EXPECT_EQ(ReadFile(Cache() / "games.ver"), "v1");
  }
}

TEST_F(MoreGameCheckerTest, EmptyVersionWithNothingCachedStillFetchesTheCatalogue) {
  // An empty version could be mistaken for a match with a version that was never cached. The
  // catalogue must still be fetched once.
  WriteFile(server.StaticDir() / "moregame" / "games.ver", "");
  Start();
  EXPECT_TRUE(MoreGameChecker::HasGames);
  EXPECT_EQ(Hits("games.json"), 1u);
  EXPECT_EQ(ReadFile(Cache() / "games.json"), kCatalogue);
}

TEST_F(MoreGameCheckerTest, LaterCheckersStayInert) {
  Start();
  // AddChecker, unlike Start, leaves initialized set, so this is a second checker in the same
  // process. It must own no routine and send no second version request.
  MoreGameChecker* second = AddChecker();
  engine().FindComponent<MoreGameChecker>();
  m_host->StepFrames(5);
  EXPECT_EQ(engine().routines().CountOwnedBy(second), 0u);
  EXPECT_EQ(Hits("games.ver"), 1u);
  EXPECT_TRUE(MoreGameChecker::HasGames);
}

TEST_F(MoreGameCheckerTest, LocalPathBeforeAnyCheckerIsAnError) {
  // SetUp adds no checker, so after this reset nothing has set the path and both getters have to
  // return nothing and log the error.
  MoreGameChecker::LocalPath.reset();
  tarnel::LogCapture log;
  EXPECT_FALSE(MoreGameChecker::GetLocalPath());
  EXPECT_FALSE(MoreGameChecker::GetLocalApple());
  EXPECT_TRUE(log.Contains("You need use 'MoreGameChecker' to check first!"));
}

TEST_F(MoreGameCheckerTest, UnsafeCatalogueNamesAreRefusedAndNothingIsWritten) {
  const std::u16string base = server.Address();
  // The list covers parent folders, encoded separators in either letter case, an encoded NUL, an
  // empty last segment and a URL without a path. In the entry with a query the name is a single
  // dot, since games.json there belongs to the query.
  for (const std::u16string& url :
       {base + u"/moregame/..", base + u"/moregame/%2e%2E", base + u"/moregame/a%2Fb",
        base + u"/moregame/a%5cb", base + u"/moregame/a%00b", base + u"/moregame/",
        base + u"/moregame/.?x=games.json", base}) {
    SCOPED_TRACE(tarnel::ToUtf8(url));
    MoreGameChecker::appleUrl = url;
    tarnel::LogCapture log;
    Start();
    EXPECT_FALSE(MoreGameChecker::HasGames);
    EXPECT_TRUE(log.Contains("refused the cache file name"));
    EXPECT_TRUE(CachedNames().empty());
  }
  // Not one of the refused URLs led to a request for the real catalogue file.
  EXPECT_EQ(Hits("games.json"), 0u);
}

TEST_F(MoreGameCheckerTest, UnsafeVersionNameIsRefusedAndNothingIsWritten) {
  // A peer that answers any path with a body, so the version request itself succeeds.
  tarnel::test::HostilePeer peer(tarnel::test::HostilePeer::Behaviour::BodyUntilClose, 8);
  // The last segment decodes to v/1, which contains a separator. The catalogue URL is still valid,
  // so the zero hits below show that a refused version name also stops the catalogue download.
  MoreGameChecker::appleMd5Url = tarnel::ToUtf16(peer.url()) + u"v%2F1";
  tarnel::LogCapture log;
  Start();
  EXPECT_FALSE(MoreGameChecker::HasGames);
  EXPECT_TRUE(log.Contains("refused the cache file name"));
  EXPECT_TRUE(CachedNames().empty());
  EXPECT_EQ(Hits("games.json"), 0u);
}

}  // namespace
