#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The whole game as a person plays it: the real program from process start, the game's own
// scenes and scripts, the embedded server, screenshots against golden pictures.
class GameSessionTest : public ::testing::Test {
 protected:
  GameSessionTest() { fs::create_directories(m_home); }

  // Plays `script` headless with the device language `locale`; the locale variables of this
  // machine must not choose the language.
  void Play(const fs::path& script, const std::string& locale) {
    const std::vector<std::string> args = {TARNEL_EXE,      "play",          "--headless",
                                           "--script",      script.string(), "--capture",
                                           m_shots.string()};
    PlayProcess play(args, m_folder.Path(),
                     {"TARNEL_HOME=" + m_home.string(), "TARNEL_ASSETS=" + m_assets.string(),
                      "LANGUAGE=" + locale},
                     {"LC_ALL", "LC_MESSAGES", "LANG"});
    ASSERT_TRUE(play.started());
    ASSERT_EQ(RunToEnd(play, 120s), 0) << play.Err();
  }

  std::string Script(const std::string& name, const std::string& text) {
    const fs::path file = m_folder.Path() / name;
    std::ofstream(file) << text;
    return file.string();
  }

  void ExpectShot(std::string_view shot, std::string_view golden) {
    SCOPED_TRACE(std::string(shot));
    std::ifstream in(m_shots / (std::string(shot) + ".png"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    std::optional<DecodedImage> image = DecodePng(bytes);
    ASSERT_TRUE(image) << shot << ".png was not written";
    ASSERT_EQ(image->channels, 3);
    const Texture2D picture(image->width, image->height, TextureFormat::RGB24,
                            std::move(image->pixels));
    ExpectMatchesGolden(picture, std::string(golden) + ".png");
  }

  TempDir m_folder{"tarnel-session"};
  const fs::path m_home = m_folder.Path() / "home";
  const fs::path m_shots = m_folder.Path() / "shots";
  const fs::path m_assets = fs::path(TARNEL_SOURCE_DIR) / "assets";
};

// Loading, the menu with its banner, a run with a pause, the interstitial on the way back, the
// keyboard and the board with the posted name.
TEST_F(GameSessionTest, DemoSessionLooksAsItShould) {
  Play(m_assets / "scripts" / "demo.play", "en_US.UTF-8");
  if (HasFatalFailure()) return;
  ExpectShot("01-loading", "session_loading");
  ExpectShot("02-menu", "session_menu_banner");
  ExpectShot("03-play", "session_play");
  ExpectShot("04-pause", "session_pause_banner");
  ExpectShot("06-interstitial", "session_interstitial");
  ExpectShot("08-keyboard", "session_keyboard");
  ExpectShot("10-board-alltime", "session_board");
}

// The same screens in Russian: longer labels, Cyrillic glyphs. A stored best score lets the
// player post without a run first. Screens and the upload window move in for a moment; a tap
// waits for them to settle, as a person's does (a tap on a panel still growing lets go
// outside its button).
TEST_F(GameSessionTest, RussianMenuKeyboardAndBoard) {
  ASSERT_EQ(RunTarnel(m_home, {"settings", "set", "--type", "int", "Best", "12"}).exitCode, 0);
  const std::string script = Script("board.play",
                                    "expect scene menu within 6s\n"
                                    "wait 6s\n"
                                    "capture menu\n"
                                    "tap MenuCanvas/Main/Buttons/ScoresButton\n"
                                    "expect active MenuCanvas/Score true within 1s\n"
                                    "wait 1s\n"
                                    "tap MenuCanvas/Score/SendButton\n"
                                    "expect active MenuCanvas/Keyboard true within 1s\n"
                                    "wait 1s\n"
                                    "key backspace\nkey backspace\nkey backspace\n"
                                    "key backspace\nkey backspace\nkey backspace\n"
                                    "press lshift\nkey i\nrelease lshift\ntype van\n"
                                    "expect text MenuCanvas/Keyboard/NameField/Text Ivan\n"
                                    "wait 0.5s\n"
                                    "capture keyboard\n"
                                    "key enter\n"
                                    "expect text MenuCanvas/UploadWindow/Panel/Message "
                                    "ОТПРАВЛЕНО\n"
                                    "wait 0.5s\n"
                                    "tap MenuCanvas/UploadWindow/Panel/Completion\n"
                                    "expect text MenuCanvas/Score/Board/List/Row0/Name "
                                    "\"     1.  Ivan\"\n"
                                    "wait 0.5s\n"
                                    "capture board\n");
  Play(script, "ru_RU.UTF-8");
  if (HasFatalFailure()) return;
  ExpectShot("menu", "session_ru_menu");
  ExpectShot("keyboard", "session_ru_keyboard");
  ExpectShot("board", "session_ru_board");
}

// A Russian, an Arabic, a Korean and a Japanese player each type a name of their language on
// the on-screen keyboard alone, which opens in the layout of the game's language, post it and
// find it on the board (assets/scripts/names-LANGUAGE.play).
struct NameJourney {
  const char* language;
  const char* locale;
};

class NameJourneyTest : public GameSessionTest,
                        public ::testing::WithParamInterface<NameJourney> {};

TEST_P(NameJourneyTest, ANameTypedOnTheLanguagesKeyboardReachesTheBoard) {
  const std::string language = GetParam().language;
  ASSERT_EQ(RunTarnel(m_home, {"settings", "set", "--type", "int", "Best", "12"}).exitCode, 0);
  Play(m_assets / "scripts" / ("names-" + language + ".play"), GetParam().locale);
  if (HasFatalFailure()) return;
  ExpectShot("keyboard", "session_" + language + "_name_keyboard");
}

INSTANTIATE_TEST_SUITE_P(Keyboard, NameJourneyTest,
                         ::testing::Values(NameJourney{"ru", "ru_RU.UTF-8"},
                                           NameJourney{"ar", "ar_EG.UTF-8"},
                                           NameJourney{"ko", "ko_KR.UTF-8"},
                                           NameJourney{"jp", "ja_JP.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.language); });

// The rest of what a person does: the more-games button, shown once the catalogue is in, and its
// page; the steering setting (the touch rig then shows in play and hides on a pause); quitting.
// What the player hears, from the sound log: the menu's music, taps, the switch off and on
// again (the music comes back), and a run's points, close calls, crash and new best.
TEST_F(GameSessionTest, SoundsOfAShortSession) {
  const std::string script =
      Script("sounds.play",
             "expect scene menu within 6s\n"
             "expect sound music within 1s\n"
             "expect active MenuCanvas/Main/Buttons/SmallButtons/SettingsButton true within 5s\n"
             "tap MenuCanvas/Main/Buttons/SmallButtons/SettingsButton\n"
             "expect sound tap within 0s\n"
             "expect active MenuCanvas/Settings true within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Settings/SoundToggle\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Settings/SoundToggle\n"
             "expect sound tap within 0s\n"
             "expect sound music within 0s\n"
             "tap MenuCanvas/Settings/BackButton\n"
             "expect active MenuCanvas/Settings false within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Main/Buttons/PlayButton\n"
             "expect scene play within 3s\n"
             "# Weave across the field: coins and close calls come on the way.\n"
             "press left\n"
             "wait 0.7s\n"
             "release left\n"
             "wait 0.4s\n"
             "press right\n"
             "wait 0.7s\n"
             "release right\n"
             "wait 0.4s\n"
             "press left\n"
             "wait 0.7s\n"
             "release left\n"
             "wait 0.4s\n"
             "press right\n"
             "wait 0.7s\n"
             "release right\n"
             "wait 0.4s\n"
             "press left\n"
             "wait 0.7s\n"
             "release left\n"
             "wait 0.4s\n"
             "press right\n"
             "wait 0.7s\n"
             "release right\n"
             "wait 0.4s\n"
             "expect sound pickup within 10s\n"
             "expect sound hit within 30s\n"
             "expect sound new_best within 1.5s\n"
             "expect active PlayCanvas/GameOver/Panel/MenuButton true within 2s\n"
             "tap PlayCanvas/GameOver/Panel/MenuButton\n"
             "# Back in the menu the music starts again.\n"
             "expect sound music within 5s\n");
  Play(script, "en_US.UTF-8");
  if (HasFatalFailure()) return;
  const Outcome sound = RunTarnel(m_home, {"settings", "get", "sound"});
  EXPECT_EQ(sound.exitCode, 0);
  EXPECT_EQ(sound.out, "1\n") << "switched off and on again";
}

TEST_F(GameSessionTest, MoreGamesSteeringSettingAndQuit) {
  const std::string script =
      Script("rest.play",
             "expect scene menu within 6s\n"
             "expect active MenuCanvas/Main/Buttons/MoreButton true within 5s\n"
             "tap MenuCanvas/Main/Buttons/MoreButton\n"
             "expect active MenuCanvas/MoreGame true within 1s\n"
             "expect text MenuCanvas/MoreGame/List/Item0/Title \"Rocket Hop\" within 5s\n"
             "expect active MenuCanvas/MoreGame/List/Item2 true\n"
             "expect active MenuCanvas/MoreGame/List/Item3 false\n"
             "wait 0.5s\n"
             "tap MenuCanvas/MoreGame/BackButton\n"
             "expect active MenuCanvas/MoreGame false within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Main/Buttons/SmallButtons/SettingsButton\n"
             "expect active MenuCanvas/Settings true within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Settings/InputToggle\n"
             "expect active MenuCanvas/Settings/Touch true within 1s\n"
             "expect active MenuCanvas/Settings/Tilt false\n"
             "tap MenuCanvas/Settings/BackButton\n"
             "expect active MenuCanvas/Settings false within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Main/Buttons/PlayButton\n"
             "expect scene play within 3s\n"
             "expect active PlayCanvas/TouchRig true within 1s\n"
             "expect active PlayCanvas/PlayMenu/TouchHint true\n"
             "expect active PlayCanvas/PlayMenu/Hint false\n"
             "key escape\n"
             "expect active PlayCanvas/TouchRig false within 1s\n"
             "tap PlayCanvas/PauseMenu/MenuButton\n"
             "expect scene menu within 5s\n"
             "# The pause and the return show an interstitial; it closes by itself.\n"
             "wait 8s\n"
             "# Escape on the main menu asks whether to quit; No stays.\n"
             "key escape\n"
             "expect active MenuCanvas/Quit true within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Quit/Panel/NoButton\n"
             "expect active MenuCanvas/Quit false within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Main/Buttons/QuitButton\n"
             "expect active MenuCanvas/Quit true within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Quit/Panel/YesButton\n");
  Play(script, "en_US.UTF-8");
  if (HasFatalFailure()) return;
  const Outcome input = RunTarnel(m_home, {"settings", "get", "input"});
  EXPECT_EQ(input.exitCode, 0);
  EXPECT_EQ(input.out, "1\n");
}

// The back key on every screen, from a fresh start, pressed as a quick tap (down and up before
// one frame): each press goes back one level, and the main menu's asks whether to quit. The
// screens say where the player is: the period tab, the steering words, the language in use.
constexpr const char* kBackEverywhere = R"(expect scene menu within 6s
wait 1s
# The main menu: back asks whether to quit, and back again closes the question.
key escape quick
expect active MenuCanvas/Quit true within 1s
wait 0.5s
capture quit
key escape quick
expect active MenuCanvas/Quit false within 1s
# The score board, its tabs and its name entry.
tap MenuCanvas/Main/Buttons/ScoresButton
expect active MenuCanvas/Score true within 1s
wait 0.5s
tap MenuCanvas/Score/Tabs/Today
wait 1s
capture board
tap MenuCanvas/Score/SendButton
expect active MenuCanvas/Keyboard true within 1s
wait 0.5s
key escape quick
expect active MenuCanvas/Keyboard false within 1s
expect active MenuCanvas/NameConfirm false within 1s
expect active MenuCanvas/Score true
tap MenuCanvas/Score/NameRow/EditName
expect active MenuCanvas/Keyboard true within 1s
wait 0.5s
key escape quick
expect active MenuCanvas/Keyboard false within 1s
expect active MenuCanvas/Score true
key escape quick
expect active MenuCanvas/Score false within 1s
wait 0.5s
# Settings, its steering words and the language screen above it.
tap MenuCanvas/Main/Buttons/SmallButtons/SettingsButton
expect active MenuCanvas/Settings true within 1s
wait 0.5s
tap MenuCanvas/Settings/InputToggle
wait 0.5s
capture settings
tap MenuCanvas/Settings/LanguageButton
expect active MenuCanvas/Language true within 1s
wait 0.5s
capture language
key escape quick
expect active MenuCanvas/Language false within 1s
expect active MenuCanvas/Settings true
key escape quick
expect active MenuCanvas/Settings false within 1s
wait 0.5s
# The rate screen and the more-games page.
tap MenuCanvas/Main/Buttons/SmallButtons/RateButton
expect active MenuCanvas/Rate true within 1s
wait 0.5s
key escape quick
expect active MenuCanvas/Rate false within 1s
expect active MenuCanvas/Main/Buttons/MoreButton true within 5s
wait 0.5s
tap MenuCanvas/Main/Buttons/MoreButton
expect active MenuCanvas/MoreGame true within 1s
wait 0.5s
key escape quick
expect active MenuCanvas/MoreGame false within 1s
wait 0.5s
capture menu
# Two quick presses: the question opens and closes again.
key escape quick
key escape quick
expect active MenuCanvas/Quit false within 1s
tap MenuCanvas/Main/Buttons/QuitButton
expect active MenuCanvas/Quit true within 1s
wait 0.5s
tap MenuCanvas/Quit/Panel/YesButton
)";

class BackKeySessionTest : public GameSessionTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(BackKeySessionTest, BackGoesOneLevelUpOnEveryScreen) {
  ASSERT_EQ(RunTarnel(m_home, {"settings", "set", "--type", "int", "Best", "12"}).exitCode, 0);
  const std::string language = GetParam();
  Play(Script("back.play", kBackEverywhere), language);
  if (HasFatalFailure()) return;
  for (const char* shot : {"quit", "board", "settings", "language", "menu"})
    ExpectShot(shot, "session_back_" + language + "_" + shot);
}

INSTANTIATE_TEST_SUITE_P(Languages, BackKeySessionTest, ::testing::Values("en", "ar"),
                         [](const auto& info) { return std::string(info.param); });

// The more-games page in German: the catalogue's German texts, its large icons filtered down
// to their boxes, and a notice when a game's page is asked for (a headless session opens no
// link).
TEST_F(GameSessionTest, MoreGamesInThePlayersLanguageWithANoticeOnView) {
  const std::string script =
      Script("more.play",
             "expect scene menu within 6s\n"
             "expect active MenuCanvas/Main/Buttons/MoreButton true within 5s\n"
             "tap MenuCanvas/Main/Buttons/MoreButton\n"
             "expect text MenuCanvas/MoreGame/List/Item0/Title \"Raketenhüpfer\" within 5s\n"
             "expect text MenuCanvas/MoreGame/List/Item2/Desc "
             "\"Fange die fallenden Sterne, weiche den Steinen aus.\"\n"
             "wait 1s\n"
             "capture more\n"
             "tap MenuCanvas/MoreGame/List/Item1/View\n"
             "expect active Bubble/Rest/Notice true within 1s\n"
             "expect text Bubble/Rest/Notice \"Das Öffnen von Links ist ausgeschaltet\"\n");
  Play(script, "de_DE.UTF-8");
  if (HasFatalFailure()) return;
  ExpectShot("more", "session_de_more_games");
}

}  // namespace
}  // namespace tarnel::test
