// The score board and the keyboard as drawn, compared with checked-in pictures.
// TARNEL_UPDATE_GOLDEN=1 rewrites the pictures instead (look at them before committing).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <tarnel/engine/render/ScreenCapture.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/game/Loc/Lang.h>
#include "tests/engine/support/Golden.h"
#include "tests/game/Common/MenuScene.h"
#include "tests/game/OnlineScene.h"

namespace {

using namespace tarnel::game;

class MenuGoldenTest : public online_test::OnlineScene {
 protected:
  void SetUp() override {
    // These fields are static and keep what an earlier test left, so they are set before the menu
    // is built.
    VelGlobals::isLoaded = false;
    Keyboard::keyboardString.clear();
    Menu2D::IsChecked = true;
    StartEngine();
    engine().SetScreenSize(360, 640);
    // The server's address is known only once it runs, so the URLs are filled in afterwards.
    server = &StartServer();
    VelGlobals::AddUserStats = server->Address() + u"/score/adduserstats.php";
    VelGlobals::ShowUserStats = server->Address() + u"/score/showuserstats.php";
    parts = menu_test::BuildMenu(engine(), 7);
  }
  tarnel::Texture2D Picture() {
    return tarnel::CaptureFramebuffer(engine().Service<tarnel::RenderService>().framebuffer());
  }

  // As a member it is constructed before SetUp changes the static fields and destroyed after the
  // test.
  menu_test::SavedMenuState m_saved;
  online_test::LoopbackServer* server = nullptr;
  menu_test::MenuParts parts;
};

TEST_F(MenuGoldenTest, TheBoardShowsArabicCjkAndLatinNames) {
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const char* names[] = {"أحمد علي", "王小明", "Zoë Müller", "Иван",
                         "さくら",   "محمد 7", "Ana María"};
  int score = 98000;
  for (const char* name : names) {
    ASSERT_TRUE(
        (*server)->Scores().Post("Tarnel", std::string("device-") + name, name, score, now));
    // Falling scores fix the order of the rows as the order of posting: 98000, 65333, 43555 and so
    // on, cut to whole numbers.
    score = score * 2 / 3;
  }
  parts.menu->ShowScore();
  ASSERT_TRUE(RunUntil([&] { return parts.info->text != Lang::strLoading; }));
  // The picture is taken after this pause so that it does not catch the panels in motion.
  m_host->RunFor(0.4);
  // Stops with a readable message if the names did not arrive, before pictures are compared.
  ASSERT_EQ(parts.board->items[0]->Name->text, u"     1.  أحمد علي");
  tarnel::test::ExpectMatchesGolden(Picture(), "menu_score_board.png");
}

TEST_F(MenuGoldenTest, TheKeyboardWithShiftOnShowsCapitals) {
  // With no name saved, PostScoresDataUI opens the keyboard instead of posting at once.
  VelGlobals::nameChanged = 0;
  parts.menu->ShowScore();
  RunUntilIdle();
  parts.menu->PostScoresDataUI();
  m_host->RunFor(0.4);
  parts.keyboard.keyboard->ShiftPress();
  Keyboard::keyboardString = u"Ana";
  parts.keyboard.keyboard->PrintSymbol(u"m");
  m_host->StepFrames(2);
  ASSERT_TRUE(parts.keyboard.keyboard->isVisible);
  tarnel::test::ExpectMatchesGolden(Picture(), "menu_keyboard_shift.png");
}

}  // namespace
