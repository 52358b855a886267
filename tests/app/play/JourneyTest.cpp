/*
 * Plays a scripted journey for each pairing of 11 screens and 4 languages, 44 tests in all, each
 * with a temporary home of its own. A test first stores a best score with the settings command,
 * then starts the play process on the same home, waits for it to exit with 0, and compares one of
 * the captures it wrote with a golden picture. The two processes share nothing but that home, so
 * the score has to be stored before play starts.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <tarnel/base/FileDescriptor.h>
#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/render/Texture2D.h>
#include "tests/app/RunTarnel.h"
#include "tests/app/play/PlayProcess.h"
#include "tests/engine/support/Golden.h"
#include "tests/support/TempDir.h"

namespace tarnel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every path a player takes through one screen (assets/scripts/journeys/SCREEN.play), played by
// the real program from a fresh start in one language, with the embedded server, and one
// picture at the journey's key point against its golden one (drawn small, at 360 x 640).
struct Journey {
  // Names the script and is also part of the golden picture's name.
  const char* screen;
  const char* shot;  // the capture compared with a golden picture
};

// A shot has to match the name of a capture that the screen's script makes, since the test opens
// SHOT.png after the run.
constexpr Journey kJourneys[] = {
    {"main-menu", "menu-banner"},
    {"score-board", "today"},
    {"name-entry", "typed"},
    {"upload", "complete"},
    {"upload-failed", "failed"},
    {"settings", "touch"},
    {"language", "language"},
    {"rate", "rate"},
    {"more-games", "more"},
    {"quit", "quit"},
    {"play", "pause"},
};
constexpr const char* kLanguages[] = {"en", "de", "ar", "jp"};

// A loopback port nothing listens on: bound and closed again, so a connection is refused.
int ClosedPort() {
  FileDescriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
  // The port stays zero, which lets the system pick a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // getsockname comes after bind because only then is the port known; it overwrites address with
  // it. Any failure gives 0, which the caller rejects.
  if (!socket.valid() || ::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 0;
  // The port is stored in network byte order: 8080 is the bytes 1F 90, which a little-endian
  // machine would read as 36895 without ntohs.
  return ntohs(address.sin_port);
}

class JourneyTest : public ::testing::TestWithParam<std::tuple<Journey, const char*>> {
 protected:
  JourneyTest() { fs::create_directories(m_home); }

  // Declared first because the two paths below are built from it, and members are set in the order
  // of their declaration.
  TempDir m_folder{"tarnel-journey"};
  const fs::path m_home = m_folder.Path() / "home";
  const fs::path m_shots = m_folder.Path() / "shots";
  const fs::path m_assets = fs::path(TARNEL_SOURCE_DIR) / "assets";
};

TEST_P(JourneyTest, EveryButtonAndTheBackKeyWork) {
  const auto& [journey, language] = GetParam();
  const std::string screen = journey.screen;
  // A best score to send, as after a first run.
  ASSERT_EQ(RunTarnel(m_home, {"settings", "set", "--type", "int", "Best", "12"}).exitCode, 0);
  std::vector<std::string> args = {
      TARNEL_EXE,
      "play",
      "--headless",
      "--script",
      (m_assets / "scripts" / "journeys" / (screen + ".play")).string(),
      "--capture",
      m_shots.string(),
      "--size",
      "360x640",
      "--lang",
      language};
  // With its own --server address the run sends the score to a port that refuses the connection,
  // which is how this journey gets its failed upload.
  if (screen == "upload-failed") {
    const int port = ClosedPort();
    ASSERT_NE(port, 0);
    args.insert(args.end(), {"--server", "http://127.0.0.1:" + std::to_string(port)});
  }
  // The last list holds the locale variables, LANGUAGE included, because --lang alone is to choose
  // the language here.
  PlayProcess play(args, m_folder.Path(),
                   {"TARNEL_HOME=" + m_home.string(), "TARNEL_ASSETS=" + m_assets.string()},
                   {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"});
  ASSERT_TRUE(play.started());
  // Gives the run 120 seconds; a failure ends the test before any picture is looked at and shows
  // what the program wrote to its error output.
  ASSERT_EQ(RunToEnd(play, 120s), 0) << play.Err();

  std::ifstream in(m_shots / (std::string(journey.shot) + ".png"), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  std::optional<DecodedImage> image = DecodePng(bytes);
  ASSERT_TRUE(image) << journey.shot << ".png was not written";
  const Texture2D picture(image->width, image->height, TextureFormat::RGB24,
                          std::move(image->pixels));
  // For the quit screen in German this is journey_quit_de.png; the hyphen in a name like main-menu
  // stays.
  ExpectMatchesGolden(picture, "journey_" + screen + "_" + language + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyTest,
                         ::testing::Combine(::testing::ValuesIn(kJourneys),
                                            ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so main-menu with de becomes main_menu_de. The change is made on a
                           // copy and does not touch the script's name.
                           std::string name = std::get<0>(info.param).screen;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace tarnel::test
