// The score board as a player meets it: the real reference server in-process, the whole menu
// on the headless host, every key pressed through the pointer.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/Native/PluginScript.h>
#include <tarnel/game/Scr_Keyboard/TextCase.h>
#include "tests/game/Common/MenuScene.h"
#include "tests/game/OnlineScene.h"

namespace {

using namespace tarnel::game;

// Post takes its times in microseconds since 1970, so offsets are in that unit too.
int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Each test gets its own engine, server and menu. Clicks go through the UI service at screen
// positions, so a covered or misplaced key makes a test fail.
class MenuScenarioTest : public online_test::OnlineScene {
 protected:
  void SetUp() override {
    VelGlobals::isLoaded = false;
    Keyboard::keyboardString.clear();
    Menu2D::IsChecked = true;
    StartEngine();
    engine().Service<tarnel::Application>().SetDesktopOpening(false);
    server = &StartServer();
    const std::u16string base = server->Address();
    VelGlobals::AddUserStats = base + u"/score/adduserstats.php";
    VelGlobals::ShowUserStats = base + u"/score/showuserstats.php";
    parts = menu_test::BuildMenu(engine());
  }

  tarnel::UiService& ui() { return engine().Service<tarnel::UiService>(); }
  tarnel::Vector2 At(tarnel::SceneObject* object) {
    return keyboard_test::ScreenCentre(engine(), object);
  }
  // The assertion leaves only this function, not the test that called it. The step gives the menu
  // a frame to react before the next click.
  void Click(tarnel::SceneObject* object) {
    const tarnel::Vector2 p = At(object);
    ASSERT_TRUE(ui().PointerClick(p.x, p.y)) << object->name();
    m_host->Step();
  }
  tarnel::SceneObject* KeyOf(const std::string& name) {
    return parts.keyboard.keys->FindChild(name);
  }
  // Keys are named by their lower-case character in UTF-8. Shift stays on until pressed again, so
  // a capital takes three clicks: "An" is shift, a, shift, n. A blank equals its own lower case
  // and needs no shift.
  void Type(std::u16string_view text) {
    for (char16_t c : text) {
      const bool upper = c != TextCase::ToLower(std::u16string(1, c))[0];
      if (upper) Click(parts.keyboard.shift);
      Click(KeyOf(tarnel::ToUtf8(TextCase::ToLower(std::u16string(1, c)))));
      if (upper) Click(parts.keyboard.shift);
    }
  }
  std::u16string Name(size_t row) const { return parts.board->items[row]->Name->text; }
  // The blank after the path ends the match there. The count can lag behind the answer shown on
  // the board, so tests wait for it.
  size_t Requests(const tarnel::LogCapture& log) {
    return log.Count("GET /score/showuserstats.php ");
  }
  // Call it after a fetch has started: it takes any text other than the loading one as the end, an
  // error text included.
  bool FetchDone() {
    return RunUntil([&] { return parts.info->text != Lang::strLoading; });
  }

  menu_test::SavedMenuState m_saved;
  online_test::LoopbackServer* server = nullptr;
  menu_test::MenuParts parts;
};

TEST_F(MenuScenarioTest, AFirstPostAsksForTheNameThenRanksItAndClosingTheWindowRefetches) {
  // Must exist before the first request, as the requests are counted from it.
  tarnel::LogCapture log;
  // Within the last 30 days but not today, so "today" ranks only the new post.
  ASSERT_TRUE((*server)->Scores().Post("Tarnel", "rival-device", "Rival", 99,
                                       NowMicros() - int64_t{3} * 86'400'000'000));
  ASSERT_EQ(VelGlobals::nameChanged, 0);  // a fresh device never saved a name
  // ShowScore reads this stored value into bestScore, and it is the score posted later.
  tarnel::StoredSettings::SetInt("Best", 4321);

  parts.menu->ShowScore();
  EXPECT_EQ(parts.menu->menuState, 3);
  EXPECT_EQ(VelGlobals::bestScore, 4321);
  ASSERT_TRUE(FetchDone());
  EXPECT_EQ(Name(0), u"     1.  Rival");
  m_host->RunFor(0.4);

  // No saved name: the keyboard slides in over the name panel.
  Click(parts.send->sceneObject());
  EXPECT_EQ(parts.menu->menuState, 32);
  EXPECT_TRUE(parts.keyboard.blocker->ownActive());
  ASSERT_TRUE(RunUntil([&] { return parts.keyboard.keyboard->isVisible; }));
  // The name label takes over the keyboard's text in a frame, not at the moment the keyboard
  // becomes visible.
  m_host->Step();
  EXPECT_EQ(parts.nameLabel->text, u"Player");

  // Hold backspace until the stored name is gone, then type the new one.
  const tarnel::Vector2 backspace = At(KeyOf("backspace"));
  ui().PointerDown(backspace.x, backspace.y);
  // Long enough for the held key to repeat through all six letters of Player.
  m_host->RunFor(1.2);
  ui().PointerUp(backspace.x, backspace.y);
  EXPECT_EQ(Keyboard::keyboardString, u"");
  Type(u"Ana Mar\u00EDa");
  EXPECT_EQ(Keyboard::keyboardString, u"Ana Mar\u00EDa");
  EXPECT_EQ(parts.keyboard.field->text(), u"Ana Mar\u00EDa");
  // The string and the field change with the click itself; the label behind the keyboard follows
  // in the next frame.
  m_host->Step();
  EXPECT_EQ(parts.nameLabel->text, u"Ana Mar\u00EDa");

  // One press closes the name entry, saves the name and starts the upload, so the upload window is
  // open before the server has answered.
  Click(parts.keyboard.enter);
  EXPECT_EQ(parts.menu->menuState, 3);
  EXPECT_EQ(VelGlobals::playerName, u"Ana Mar\u00EDa");
  EXPECT_EQ(tarnel::StoredSettings::GetInt("NameChanged"), 1);
  EXPECT_TRUE(parts.window->ownActive());
  ASSERT_TRUE(RunUntil([&] { return parts.message->text != Lang::strUploading; }));
  EXPECT_EQ(parts.message->text, Lang::strUploadComplete);
  EXPECT_EQ(VelGlobals::lastSendedScore, 4321);
  EXPECT_FALSE(parts.send->interactable);
  // Looks at the server's own store, under this device's id, so a message shown without a real
  // post is not enough.
  auto stored = (*server)->Scores().Find("Tarnel", tarnel::ToUtf8(PluginScript::GetUUID())).value();
  ASSERT_TRUE(stored);
  // The literal is split because a hex escape takes in every hex digit after it: the final a would
  // become part of \xAD.
  EXPECT_EQ(stored->name,
            "Ana Mar\xC3\xAD"
            "a");
  // The keyboard object is switched off only when it has finished sliding out.
  m_host->RunFor(0.4);
  EXPECT_FALSE(parts.keyboard.keyboard->sceneObject()->ownActive());

  // The board still shows "alltime" as fetched; "today" ranks only the new post.
  EXPECT_EQ(parts.menu->leaderboardState, 3);
  EXPECT_EQ(Name(0), u"     1.  Rival");
  parts.menu->GetScoresDataUI(u"today");
  ASSERT_TRUE(FetchDone());
  EXPECT_EQ(Name(0), u"     1.  Ana Mar\u00EDa");
  EXPECT_EQ(parts.board->items[0]->Score->text, u"4 321");
  // The rival's post is three days old, so today's list has a single row.
  EXPECT_EQ(Name(1), u"");
  // The server logs a request after answering it.
  ASSERT_TRUE(RunUntil([&] { return Requests(log) >= 2; }));

  // Closing the upload window fetches the period shown again.
  parts.menu->UploadConfirmHide();
  ASSERT_TRUE(FetchDone());
  ASSERT_TRUE(RunUntil([&] { return Requests(log) >= 3; }));
  m_host->RunFor(0.3);
  EXPECT_FALSE(parts.window->ownActive());
  EXPECT_EQ(Name(0), u"     1.  Ana Mar\u00EDa");
  // The three are all-time, today, and today again after closing. The waits above accept more than
  // expected; this exact count, taken after a pause, catches an extra fetch.
  EXPECT_EQ(Requests(log), 3u);
}

TEST_F(MenuScenarioTest, ReopeningTheBoardOnAlltimeStartsNoNewFetch) {
  tarnel::LogCapture log;
  parts.menu->ShowScore();
  ASSERT_TRUE(FetchDone());
  // The first request has to be in the log before the board is closed, or its late entry could
  // hide what reopening does.
  ASSERT_TRUE(RunUntil([&] { return Requests(log) >= 1; }));
  parts.menu->HideScore();
  EXPECT_EQ(parts.menu->menuState, 0);
  m_host->RunFor(0.4);
  EXPECT_FALSE(parts.score->sceneObject()->ownActive());
  parts.menu->ShowScore();
  EXPECT_EQ(parts.menu->menuState, 3);
  // Running on gives an unwanted second fetch time to reach the server and its log before the
  // count is checked.
  RunUntilIdle();
  m_host->RunFor(0.3);
  EXPECT_EQ(Requests(log), 1u);
}

}  // namespace
