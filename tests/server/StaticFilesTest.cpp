/*
 * Checks how files below a static folder are served, mostly over HTTP against a running server and
 * at the end by calling StaticFiles directly. The fixture fills the folder before the server
 * starts and also plants files that must stay out of reach: a hidden one, one beside the folder
 * and one behind a symbolic link. The tests then change files under the running server, compare
 * types and hit counts, and try paths that lead outside. A test that needs other options calls
 * StartServer again, which replaces the server and its counters.
 */
#include <tarnel/server/StaticFiles.h>

#include <gtest/gtest.h>

#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

// The 8-byte PNG signature and an IHDR start: enough to see the bytes come back unchanged.
const std::string kPngBytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

class StaticFilesServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    WriteFile(m_static.Path() / "moregame" / "games.txt", "v42");
    WriteFile(m_static.Path() / "moregame" / "games.json", R"([{"title_en":"Other"}])");
    WriteFile(m_static.Path() / "icons" / "other.png", kPngBytes);
    WriteFile(m_static.Path() / ".hidden", "hidden");
    // A secret beside the root, one level up, where "../" would lead.
    WriteFile(m_static.Path().parent_path() / (m_static.Path().filename().string() + "-secret"),
              "secret");
    WriteFile(m_data.Path() / "secret.txt", "secret");
    // The link lies inside the root but its target does not, so checking the text of the path
    // alone would not reveal the escape.
    std::filesystem::create_symlink(m_data.Path() / "secret.txt", m_static.Path() / "link.txt");
    // Comes last so that the server finds the folder already filled when it starts.
    ServerFixture::SetUp();
  }
  void TearDown() override {
    ServerFixture::TearDown();
    std::error_code error;
    // This file lies outside the folder m_static, so it is removed by hand. The overload with an
    // error code does not throw if it is already gone.
    std::filesystem::remove(
        m_static.Path().parent_path() / (m_static.Path().filename().string() + "-secret"), error);
  }
};

// Small files are kept in memory for every connection; what the operator does to the file
// shows at the next request all the same: an edit of the same length, a file renamed over
// it, a removal.
TEST_F(StaticFilesServerTest, AKeptFileFollowsItsFile) {
  const std::filesystem::path file = m_static.Path() / "moregame" / "games.txt";
  const std::string url = Base() + "/moregame/games.txt";
  EXPECT_EQ(HttpGet(url).body, "v42");
  // Asked twice so that the second answer can come from the kept copy before the file is changed.
  EXPECT_EQ(HttpGet(url).body, "v42");
  // "v43" is as long as "v42", so a comparison of sizes would miss this edit.
  WriteFile(file, "v43");
  EXPECT_EQ(HttpGet(url).body, "v43");
  WriteFile(m_static.Path() / "next.txt", "v44 and more");
  std::filesystem::rename(m_static.Path() / "next.txt", file);
  EXPECT_EQ(HttpGet(url).body, "v44 and more");
  // A gzip copy put beside it later is what a client taking gzip gets from then on.
  auto gzipBody = [&] {
    // A raw connection sets Accept-Encoding itself and shows the body as it was sent. "GZIPPED" is
    // not real gzip data, so a client that unpacks answers could not read it.
    RawClient client(m_server->Port());
    client.Send("GET /moregame/games.txt HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n");
    std::vector<RawAnswer> answers =
        SplitAnswers(client.ReceiveAnswers(1, std::chrono::seconds(5)));
    return answers.empty() ? std::string() : answers[0].body;
  };
  EXPECT_EQ(gzipBody(), "v44 and more");
  WriteFile(m_static.Path() / "moregame" / "games.txt.gz", "GZIPPED");
  EXPECT_EQ(gzipBody(), "GZIPPED");
  EXPECT_EQ(HttpGet(url).body, "v44 and more");
  // The .gz copy is still there, but it must not stand in for the missing original.
  std::filesystem::remove(file);
  EXPECT_EQ(HttpGet(url).status, 404);
  // Past the size kept in memory a file is read from disk as it is sent, whole.
  StartServer([](ServerOptions& options) { options.maxCachedFileBytes = 4; });
  WriteFile(file, "a longer version text");
  // The text has 21 bytes against a limit of 4, so it takes the path that bypasses memory.
  EXPECT_EQ(HttpGet(Base() + "/moregame/games.txt").body, "a longer version text");
  // The restart brought a new server with fresh counters, so only the last request is counted.
  EXPECT_EQ(m_server->StaticHits("/moregame/games.txt"), 1u);
}

TEST_F(StaticFilesServerTest, ServesCatalogueFilesWithTheirTypesAndCountsThem) {
  const struct {
    const char* path;
    const char* type;
    std::string body;
  } cases[] = {
      {"/moregame/games.txt", "text/plain; charset=utf-8", "v42"},
      {"/moregame/games.json", "application/json", R"([{"title_en":"Other"}])"},
      {"/icons/other.png", "image/png", kPngBytes},
  };
  for (const auto& c : cases) {
    HttpReply reply = HttpGet(Base() + c.path);
    EXPECT_EQ(reply.status, 200) << c.path;
    EXPECT_EQ(reply.contentType, c.type) << c.path;
    EXPECT_EQ(reply.body, c.body) << c.path;
  }
  HttpGet(Base() + "/moregame/games.txt");
  // One request from the loop and one more after it make 2. The missing icon was never requested
  // and reads as 0.
  EXPECT_EQ(m_server->StaticHits("/moregame/games.txt"), 2u);
  EXPECT_EQ(m_server->StaticHits("/moregame/games.json"), 1u);
  EXPECT_EQ(m_server->StaticHits("/icons/missing.png"), 0u);
}

TEST_F(StaticFilesServerTest, TraversalAndOddPathsAreRefused) {
  const std::string sibling = m_static.Path().filename().string() + "-secret";
  // The list mixes plain and percent-encoded dots, slashes and backslashes, doubled slashes, an
  // encoded zero byte, a hidden file, a "." segment and the symbolic link.
  const std::string paths[] = {
      "/../" + sibling,
      "/%2e%2e/" + sibling,
      "/%2E%2E/" + sibling,
      "/moregame/../../" + sibling,
      "/moregame/%2e%2e/%2e%2e/" + sibling,
      "/%2e%2e%2f" + sibling,
      "/..%5c" + sibling,
      "/moregame%5c..%5c..%5c" + sibling,
      "//etc/passwd",
      "/%2fetc/passwd",
      "/moregame/games.txt%00.png",
      "/.hidden",
      "/moregame/./games.txt",
      "/link.txt",
  };
  for (const std::string& path : paths) {
    HttpReply reply = HttpGet(Base() + path);
    EXPECT_TRUE(reply.status == 403 || reply.status == 404) << path << " " << reply.status;
    // The sibling's name itself contains "secret", so this also fails if an error page repeats the
    // requested path.
    EXPECT_EQ(reply.body.find("secret"), std::string::npos) << path;
    EXPECT_EQ(reply.body.find("hidden"), std::string::npos) << path;
  }
  EXPECT_EQ(HttpGet(Base() + "/moregame/missing.json").status, 404);
  // A folder gets 404 like a missing file: neither it nor the root yields a listing.
  EXPECT_EQ(HttpGet(Base() + "/moregame").status, 404);
  EXPECT_EQ(HttpGet(Base() + "/").status, 404);
}

TEST_F(StaticFilesServerTest, NoStaticFolderServesNothing) {
  StartServer([](ServerOptions& options) { options.staticDir.clear(); });
  EXPECT_EQ(HttpGet(Base() + "/moregame/games.txt").status, 404);
}

TEST(StaticFilesResolve, RefusesUnsafePathsBeforeTouchingTheDisk) {
  TempDir root;
  auto opened = StaticFiles::Open(root.Path());
  ASSERT_TRUE(opened) << opened.error().message;
  std::unique_ptr<StaticFiles> files = std::move(*opened);
  // Resolve is called without HTTP in between, so these paths are taken literally. The last one is
  // given its length of 4, as the string would otherwise end at the zero byte.
  const std::string refused[] = {"..",
                                 "/..",
                                 "/a/../b",
                                 "/a\\b",
                                 "//abs",
                                 "/a//b",
                                 "/a/",
                                 "/./a",
                                 "/.git/HEAD",
                                 "relative",
                                 std::string("/a\0b", 4)};
  for (const std::string& path : refused)
    EXPECT_EQ(files->Resolve(path).lookup, StaticFiles::Lookup::Refused) << path;
  // A well-formed path without a file is told apart from a refused one, although HTTP clients may
  // see 404 for both.
  EXPECT_EQ(files->Resolve("/missing.txt").lookup, StaticFiles::Lookup::NotFound);
}

TEST(StaticFilesResolve, ContentTypesByExtensionInAnyCase) {
  EXPECT_EQ(StaticFiles::ContentTypeFor("a/GAMES.JSON"), "application/json");
  EXPECT_EQ(StaticFiles::ContentTypeFor("v.txt"), "text/plain; charset=utf-8");
  EXPECT_EQ(StaticFiles::ContentTypeFor("i.Png"), "image/png");
  EXPECT_EQ(StaticFiles::ContentTypeFor("i.jpeg"), "image/jpeg");
  // A name without an extension falls back to the general binary type.
  EXPECT_EQ(StaticFiles::ContentTypeFor("blob"), "application/octet-stream");
}

}  // namespace
}  // namespace tarnel::server::test
