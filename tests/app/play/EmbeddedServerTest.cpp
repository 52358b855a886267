/*
 * Starts real embedded servers over temporary folders and checks the address each one reports and
 * the files it lays out under its data folder. Two table tests then run addresses through
 * LoopbackPort and NormalizedServerUrl, where 0 and the empty string mean that the address is not
 * taken. The last test builds a PlaySession with another server's address. That session writes to
 * statics of Globals and MoreGameChecker, which outlive it, so the test saves them first and puts
 * them back at the end.
 */
#include "app/play/EmbeddedServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>
#include <tarnel/server/ReferenceServer.h>
#include "app/play/PlaySession.h"
#include "tests/support/TempDir.h"

namespace tarnel::app {
namespace {

namespace fs = std::filesystem;

// A file that is missing reads as an empty string, so a comparison with expected text fails with a
// plain difference instead of an exception.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedServer, ServesBesideThePlayersDataWithTheCatalogueAddressedToItself) {
  test::TempDir folder{"tarnel-embedded"};
  const fs::path assets = folder.Path() / "assets";
  fs::create_directories(assets / "moregame" / "icons");
  std::ofstream(assets / "moregame" / "games.json")
      << R"([{"icon":"http://game.invalid:81/moregame/icons/a.png"}])";
  // The picture's bytes hold the configured address on purpose: a replacement run over every file,
  // not just the catalogue, would change them.
  std::ofstream(assets / "moregame" / "icons" / "a.png") << "http://game.invalid:81 stays";

  std::unique_ptr<EmbeddedServer> server =
      EmbeddedServer::Start({.dataFolder = folder.Path() / "data",
                             .assetsFolder = assets,
                             .configuredAddress = "http://game.invalid:81",
                             .postSalt = tarnel::BuildSettings::Current().postSalt});
  ASSERT_TRUE(server);
  // The port is the server's own choice, so only the loopback prefix is fixed here and the
  // expected catalogue below is built from address().
  EXPECT_TRUE(server->address().starts_with("http://127.0.0.1:"));
  const fs::path served = folder.Path() / "data" / "server" / "static" / "moregame";
  EXPECT_EQ(ReadFile(served / "games.json"),
            R"([{"icon":")" + server->address() + R"(/moregame/icons/a.png"}])");
  // Pictures are copied byte for byte.
  EXPECT_EQ(ReadFile(served / "icons" / "a.png"), "http://game.invalid:81 stays");
  // The assets made above hold no adconfig.json, so starting the server has to produce it.
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "data" / "server" / "adconfig.json"));
}

TEST(EmbeddedServer, TakesAnyFreePortWhenTheConfiguredOneIsTaken) {
  test::TempDir folder{"tarnel-embedded"};
  server::ServerOptions first;
  first.dataDir = folder.Path() / "first";
  first.postSalt = tarnel::BuildSettings::Current().postSalt;
  // The holder lives to the end of the test, which keeps its port occupied while the embedded
  // server starts.
  auto holder = server::ReferenceServer::Create(first);
  ASSERT_TRUE(holder) << holder.error().message;
  const std::string taken = (*holder)->Address();

  // The assets folder "none" is never created: the start has to succeed without it too.
  std::unique_ptr<EmbeddedServer> server =
      EmbeddedServer::Start({.dataFolder = folder.Path() / "data",
                             .assetsFolder = folder.Path() / "none",
                             .configuredAddress = taken,
                             .postSalt = first.postSalt});
  ASSERT_TRUE(server);
  EXPECT_NE(server->address(), taken);
}

TEST(EmbeddedServer, LoopbackPortOfAnAddress) {
  // 0 covers a missing port, port 0, one above 65535, a scheme other than http, a host that is not
  // loopback, and digits followed by a letter.
  const std::pair<const char*, int> cases[] = {
      {"http://127.0.0.1:8787", 8787}, {"http://localhost:9000", 9000},
      {"http://127.0.0.1", 0},         {"http://127.0.0.1:0", 0},
      {"http://127.0.0.1:70000", 0},   {"https://127.0.0.1:443", 0},
      {"http://10.0.0.1:8787", 0},     {"http://127.0.0.1:87x", 0},
  };
  for (const auto& [address, port] : cases)
    EXPECT_EQ(EmbeddedServer::LoopbackPort(address), port) << address;
}

TEST(PlaySession, ServerAddressesAreSchemeAndHostOnly) {
  // Trailing slashes are dropped, two as well as one, but a real path such as /score turns the
  // whole address down, as do a space, a line break and a missing host.
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:9000", "http://127.0.0.1:9000"},
      {"https://scores.example.org/", "https://scores.example.org"},
      {"http://h//", "http://h"},
      {"ftp://h", ""},
      {"http://", ""},
      {"http://h/score", ""},
      {"http://a b", ""},
      {"http://h\r\nX: y", ""},
      {"127.0.0.1:8787", ""},
  };
  for (const auto& [url, normalized] : cases)
    EXPECT_EQ(PlaySession::NormalizedServerUrl(url), normalized) << url;
}

// Another server given on the command line replaces the configured address everywhere the
// game puts it: the score and ad requests and the catalogue's addresses.
TEST(PlaySession, GivenServerReplacesTheConfiguredAddress) {
  // Both Init calls come before the saving, so the values put back at the end are the ones Init
  // left.
  tarnel::game::Globals::Init();
  tarnel::game::MoreGameChecker::Init();
  const auto savedServer = tarnel::game::Globals::__AD_SERVER;
  const auto savedCatalogue = tarnel::game::MoreGameChecker::appleUrl;
  const auto savedVersion = tarnel::game::MoreGameChecker::appleMd5Url;
  const std::u16string configured =
      tarnel::game::Globals::Base64ToString(tarnel::game::Globals::CONSTANTS);
  // One address begins with the configured server and the other does not: the session has to
  // rewrite the first and leave the second as it is.
  tarnel::game::MoreGameChecker::appleUrl = configured + u"/moregame/games.json";
  tarnel::game::MoreGameChecker::appleMd5Url = u"https://elsewhere.example/games.ver";

  test::TempDir folder{"tarnel-session"};
  {
    // The inner block ends the session before the statics are restored and before its data folder
    // is removed.
    PlayOptions options;
    options.serverUrl = "http://192.0.2.7:9000/";
    options.dataFolder = folder.Path();
    PlaySession session(options);
    EXPECT_EQ(session.serverAddress(), "http://192.0.2.7:9000");
    EXPECT_EQ(session.embeddedServer(), nullptr);
    EXPECT_EQ(tarnel::game::Globals::AD_SERVER(), u"http://192.0.2.7:9000");
    EXPECT_EQ(tarnel::game::MoreGameChecker::appleUrl,
              u"http://192.0.2.7:9000/moregame/games.json");
    EXPECT_EQ(tarnel::game::MoreGameChecker::appleMd5Url, u"https://elsewhere.example/games.ver");
    // No embedded server runs when one is given, so its folder must not appear either.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "server"));
  }
  // The checks above are EXPECTs, which do not leave the test, so these lines run even after one
  // has failed.
  tarnel::game::Globals::__AD_SERVER = savedServer;
  tarnel::game::MoreGameChecker::appleUrl = savedCatalogue;
  tarnel::game::MoreGameChecker::appleMd5Url = savedVersion;
}

}  // namespace
}  // namespace tarnel::app
