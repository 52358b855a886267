/*
 * Plays the score board against a real HTTP server inside the test: Menu2D posts the best score
 * and fetches the rankings, and the tests read the outcome from the texts, the log and the
 * server's own score store. A test starts a server or a hostile peer, points the two request URLs
 * at it with UseServer and only then calls the menu. Answers arrive while the host runs frames, so
 * a test waits until the loading or uploading text has been replaced. The URLs, name, scores and
 * flags are VelGlobals statics shared by the menu and the tests.
 */
#include <tarnel/game/Common/Menu2D.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/ScrollRect.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/Native/PluginScript.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/game/Scr_Scores/LeaderBoard.h>
#include "tests/engine/services/WebRequestTestPeer.h"
#include "tests/game/HostilePeers.h"
#include "tests/game/OnlineScene.h"

using online_test::HostileCase;
using online_test::LoopbackServer;
using online_test::Saved;
using online_test::TestFolder;
using tarnel::Color;
using tarnel::SceneObject;
using tarnel::test::HostilePeer;

namespace {

using namespace tarnel::game;

// Failure messages of both the board and the upload window are expected in kError; loading,
// success and the cleared text use kNormal.
constexpr Color kError{1.0f, 0.39f, 0.0f, 0.7f};
constexpr Color kNormal{0.4f, 0.95f, 0.36f, 0.6f};

// Wall-clock time in microseconds, the unit in which the score store takes its times; one day is
// 86'400'000'000 of them.
int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The score board as the menu scene lays it out: a scroll view holding the list of rows
// (child 0) and the information text (child 1), the upload window with its panel, and the
// send button.
class ScoreBoardTest : public online_test::OnlineScene {
 protected:
  // nameChanged = 1 lets a post go out without asking for a name, and ch = 0 lets requests be sent
  // at all; tests that want the other path change them afterwards. The globals are set before the
  // engine and the board exist, so the menu never sees values left by another test.
  void SetUp() override {
    VelGlobals::playerName = u"Player";
    VelGlobals::bestScore = 0;
    VelGlobals::lastSendedScore = 0;
    VelGlobals::nameChanged = 1;
    VelGlobals::ch = 0;
    StartEngine();
    BuildBoard(3);
  }

  // Takes the base without a slash at its end, since both paths begin with one. It affects
  // requests made afterwards, so a test may call it again between a fetch and a post.
  void UseServer(std::u16string_view base) {
    VelGlobals::AddUserStats = std::u16string(base) + u"/score/adduserstats.php";
    VelGlobals::ShowUserStats = std::u16string(base) + u"/score/showuserstats.php";
  }

  void BuildBoard(int rows) {
    SceneObject* view = engine().CreateSceneObject("ScrollView");
    scroll = view->AddComponent<tarnel::ScrollRect>();
    SceneObject* list = view->CreateChild("List");
    board = list->AddComponent<LeaderBoard>();
    for (int i = 0; i < rows; ++i) {
      SceneObject* row = list->CreateChild("Row");
      auto* item = row->AddComponent<LeaderBoardItem>();
      item->Name = row->CreateChild("Name")->AddComponent<tarnel::Text>();
      item->Score = row->CreateChild("Score")->AddComponent<tarnel::Text>();
      // The position in this list is the rank less one: items[0] shows the first place. Its length
      // limits how many ranking lines can be shown.
      board->items.push_back(item);
    }
    info = view->CreateChild("Info")->AddComponent<tarnel::Text>();

    window = engine().CreateSceneObject("UploadWindow");
    window->AddComponent<UploadWindow>();
    panel = window->CreateChild("Panel");
    message = panel->CreateChild("Message")->AddComponent<tarnel::Text>();
    progress = panel->CreateChild("Progress");
    completion = panel->CreateChild("Completion");
    window->SetActive(false);

    send = engine().CreateSceneObject("Send")->AddComponent<tarnel::Button>();
    // No frame runs between adding the menu and filling its fields, so they are complete by the
    // time it starts.
    menu = engine().CreateSceneObject("Menu")->AddComponent<Menu2D>();
    menu->leaderboard = list;
    menu->uploadWindow = window->GetComponent<UploadWindow>();
    menu->btnSend = send;
  }

  std::u16string Name(size_t row) const { return board->items[row]->Name->text; }
  std::u16string Score(size_t row) const { return board->items[row]->Score->text; }

  // Waits for the fetch under way: it shows the loading text until its answer is in.
  bool FetchDone() {
    // True at once when nothing is loading, so it is meant to follow GetScoresDataUI, which sets
    // the loading text before it returns.
    return RunUntil([&] { return info->text != Lang::strLoading; });
  }
  bool PostDone() {
    // Works like FetchDone, with the uploading text that PostScoresDataUI sets before it returns.
    return RunUntil([&] { return message->text != Lang::strUploading; });
  }
  size_t Requests(const tarnel::LogCapture& log, std::string_view path) {
    // The blank after the path keeps a longer path with the same beginning from being counted.
    return log.Count("GET " + std::string(path) + " ");
  }

  // Initialised when the fixture is constructed, which is before SetUp overwrites these globals.
  Saved<std::u16string> m_add{VelGlobals::AddUserStats};
  Saved<std::u16string> m_show{VelGlobals::ShowUserStats};
  Saved<std::u16string> m_name{VelGlobals::playerName};
  Saved<int32_t> m_best{VelGlobals::bestScore};
  Saved<int32_t> m_sent{VelGlobals::lastSendedScore};
  Saved<int32_t> m_named{VelGlobals::nameChanged};
  Saved<int32_t> m_ch{VelGlobals::ch};

  Menu2D* menu = nullptr;
  LeaderBoard* board = nullptr;
  tarnel::ScrollRect* scroll = nullptr;
  tarnel::Text* info = nullptr;
  SceneObject* window = nullptr;
  SceneObject* panel = nullptr;
  tarnel::Text* message = nullptr;
  SceneObject* progress = nullptr;
  SceneObject* completion = nullptr;
  tarnel::Button* send = nullptr;
};

TEST_F(ScoreBoardTest, PostedNameWithAmpersandBlanksAndLettersBeyondAsciiRanksInEveryPeriod) {
  LoopbackServer& server = StartServer();
  UseServer(server.Address());
  ASSERT_TRUE(server->Scores().Post("Tarnel", "rival-device", "Rival", 99, NowMicros()));
  // The name travels in the URL: an ampersand left unescaped would end its parameter there, and
  // the blanks and letters beyond ASCII must come back unchanged as well.
  VelGlobals::playerName = u"Zo\u00EB & J\u00FCrgen \u03A9";
  VelGlobals::bestScore = 1234567;

  menu->PostScoresDataUI();
  EXPECT_TRUE(window->ownActive());
  EXPECT_EQ(message->text, Lang::strUploading);
  EXPECT_EQ(message->color, kNormal);
  EXPECT_TRUE(progress->ownActive());
  EXPECT_FALSE(completion->ownActive());
  ASSERT_TRUE(PostDone());

  EXPECT_EQ(message->text, Lang::strUploadComplete);
  EXPECT_EQ(message->color, kNormal);
  EXPECT_FALSE(progress->ownActive());
  EXPECT_TRUE(completion->ownActive());
  EXPECT_EQ(VelGlobals::lastSendedScore, 1234567);
  EXPECT_EQ(tarnel::StoredSettings::GetInt("PlayerLastSendedScore"), 1234567);
  // The score sent now equals the best, so there is nothing more to send.
  EXPECT_FALSE(send->interactable);
  // Entries are found by game title and device id, not by player name. value() unwraps the lookup
  // itself; what it yields can still be empty, which the next line rules out.
  auto stored = server->Scores().Find("Tarnel", tarnel::ToUtf8(PluginScript::GetUUID())).value();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, tarnel::ToUtf8(VelGlobals::playerName));
  EXPECT_EQ(stored->score, 1234567);

  const std::pair<std::u16string, int32_t> periods[] = {
      {u"today", 1}, {u"month", 2}, {u"alltime", 3}};
  // Both scores were posted a moment ago and so count in every period, which is why each fetch
  // must give the same two rows and a blank third.
  for (const auto& [period, state] : periods) {
    SCOPED_TRACE(tarnel::ToUtf8(period));
    menu->GetScoresDataUI(period);
    EXPECT_EQ(menu->leaderboardState, state);
    ASSERT_TRUE(FetchDone());
    EXPECT_EQ(info->text, u"");
    EXPECT_EQ(info->color, kNormal);
    EXPECT_EQ(Name(0), u"     1.  Zo\u00EB & J\u00FCrgen \u03A9");
    EXPECT_EQ(Score(0), u"1 234 567");
    EXPECT_EQ(Name(1), u"     2.  Rival");
    EXPECT_EQ(Score(1), u"99");
    EXPECT_EQ(Name(2), u"");
    EXPECT_EQ(Score(2), u"");
  }
}

TEST_F(ScoreBoardTest, EmptyBoardFillsNoRowsAndClearsTheMessage) {
  LoopbackServer& server = StartServer();
  UseServer(server.Address());
  // Old text in the first and last rows shows that the fetch clears rows for which no line
  // arrives.
  for (auto* item : {board->items[0].get(), board->items[2].get()}) {
    item->Name->text = u"old";
    item->Score->text = u"1";
  }
  // A list still gliding from a flick must come to rest when a fetch begins.
  scroll->SetVelocity({0, 500});

  menu->GetScoresDataUI(u"alltime");
  EXPECT_EQ(info->text, Lang::strLoading);
  EXPECT_EQ(scroll->velocity().y, 0);
  ASSERT_TRUE(FetchDone());
  EXPECT_EQ(info->text, u"");
  EXPECT_EQ(info->color, kNormal);
  for (size_t row = 0; row < 3; ++row) {
    EXPECT_EQ(Name(row), u"");
    EXPECT_EQ(Score(row), u"");
  }
}

TEST_F(ScoreBoardTest, RankingLinesBeyondTheRowsAreIgnored) {
  LoopbackServer& server = StartServer();
  UseServer(server.Address());
  // The score grows with i, so the last one posted ranks first: the rows show 5 000, 4 000 and 3
  // 000, and the lines for P2 and P1 find no row.
  for (int i = 1; i <= 5; ++i)
    ASSERT_TRUE(server->Scores().Post("Tarnel", "device-" + std::to_string(i),
                                      "P" + std::to_string(i), i * 1000, NowMicros()));

  menu->GetScoresDataUI(u"alltime");
  ASSERT_TRUE(FetchDone());
  EXPECT_EQ(Name(0), u"     1.  P5");
  EXPECT_EQ(Score(0), u"5 000");
  EXPECT_EQ(Name(2), u"     3.  P3");
  EXPECT_EQ(Score(2), u"3 000");
}

TEST_F(ScoreBoardTest, SamePeriodTwiceSendsOneRequestAndClosingTheUploadWindowRefetches) {
  LoopbackServer& server = StartServer();
  UseServer(server.Address());
  tarnel::LogCapture log;
  const std::string_view path = "/score/showuserstats.php";
  // Within the last 30 days but not today: only a fetch of "last30days" shows it first.
  ASSERT_TRUE(server->Scores().Post("Tarnel", "old-device", "Earlier", 5,
                                    NowMicros() - int64_t{2} * 86'400'000'000));
  ASSERT_TRUE(server->Scores().Post("Tarnel", "new-device", "Lower", 4, NowMicros()));

  menu->GetScoresDataUI(u"alltime");
  // Repeating the period sends nothing, whether its fetch is still under way or already answered.
  // So alltime three times, month and last30days come to two requests.
  menu->GetScoresDataUI(u"alltime");
  ASSERT_TRUE(FetchDone());
  menu->GetScoresDataUI(u"alltime");
  menu->GetScoresDataUI(u"month");
  ASSERT_TRUE(FetchDone());
  menu->GetScoresDataUI(u"last30days");  // what "month" is sent as
  EXPECT_EQ(info->text, u"");
  ASSERT_TRUE(RunUntil([&] { return Requests(log, path) >= 2; }));
  // Time for a surplus request to reach the server before the count is checked.
  m_host->RunFor(0.2);
  EXPECT_EQ(Requests(log, path), 2u);

  menu->UploadConfirmShow();
  m_host->RunFor(0.2);
  EXPECT_EQ(panel->transform()->localScale.x, 1.0f);
  // Closing the window fetches again although no other period was chosen, so that a score just
  // sent can appear; this is the third request.
  menu->UploadConfirmHide();
  EXPECT_EQ(info->text, Lang::strLoading);
  ASSERT_TRUE(FetchDone());
  ASSERT_TRUE(RunUntil([&] { return Requests(log, path) >= 3; }));
  EXPECT_EQ(Name(0), u"     1.  Earlier");
  m_host->RunFor(0.2);
  EXPECT_EQ(panel->transform()->localScale.x, 0.0f);
  EXPECT_FALSE(window->ownActive());
  EXPECT_EQ(Requests(log, path), 3u);
}

TEST_F(ScoreBoardTest, TamperedRecordSendsNothingAndShowsTheFailures) {
  LoopbackServer& server = StartServer();
  UseServer(server.Address());
  tarnel::LogCapture log;
  // With ch at 1 neither call may reach the server; each shows its failure before it returns, so
  // no waiting is needed here.
  VelGlobals::ch = 1;
  VelGlobals::bestScore = 500;
  board->items[0]->Name->text = u"old";

  menu->GetScoresDataUI(u"alltime");
  EXPECT_EQ(info->text, Lang::strConnectionFiled);
  EXPECT_EQ(info->color, kError);
  EXPECT_EQ(Name(0), u"");
  // The period is not taken over when nothing was fetched, so the state stays at its starting
  // value.
  EXPECT_EQ(menu->leaderboardState, 0);

  menu->PostScoresDataUI();
  EXPECT_TRUE(window->ownActive());
  EXPECT_EQ(message->text, Lang::strUploadFiled);
  EXPECT_EQ(message->color, kError);
  EXPECT_FALSE(progress->ownActive());
  EXPECT_TRUE(completion->ownActive());

  // Emptied so that the failure text found next must have been written by the fetch that closing
  // the window sets off.
  info->text.clear();
  menu->UploadConfirmHide();
  EXPECT_EQ(info->text, Lang::strConnectionFiled);
  m_host->RunFor(0.5);
  EXPECT_FALSE(window->ownActive());
  EXPECT_EQ(log.Count("[Server] GET"), 0u);
  EXPECT_EQ(VelGlobals::lastSendedScore, 0);
}

TEST_F(ScoreBoardTest, WithoutASavedNameTheMenuWaitsForTheNameBeforePosting) {
  VelGlobals::nameChanged = 0;
  menu->PostScoresDataUI();
  // This board has neither a keyboard nor a name panel, so the menu has to enter state 32 without
  // them.
  EXPECT_EQ(menu->menuState, 32);
  EXPECT_FALSE(window->ownActive());
  // A few frames in which a request, had one been queued, would have become active.
  m_host->StepFrames(3);
  EXPECT_EQ(engine().Service<tarnel::WebRequests>().activeCount(), 0u);
}

TEST_F(ScoreBoardTest, BadSignatureIsRefusedLoggedAndStoresNothing) {
  // Started with a key that does not match the game's signature, so the server turns the post
  // down.
  LoopbackServer& server = StartServer(std::string(46, 'x'));
  UseServer(server.Address());
  tarnel::LogCapture log;
  VelGlobals::playerName = u"Cheater";
  VelGlobals::bestScore = 777;

  menu->PostScoresDataUI();
  ASSERT_TRUE(PostDone());
  EXPECT_EQ(message->text, Lang::strUploadFiled);
  EXPECT_EQ(message->color, kError);
  // Building the URL a second time must give the same text, so for equal name, title and score it
  // may not depend on the moment of the call.
  const std::string url = tarnel::ToUtf8(
      VelGlobals::GetPostScoreUrl(VelGlobals::playerName, Globals::GameTitle(), 777));
  EXPECT_TRUE(log.Contains("POST SCORES TEST: " + url));
  EXPECT_FALSE(server->Scores().Find("Tarnel", tarnel::ToUtf8(PluginScript::GetUUID())).value());
  EXPECT_EQ(VelGlobals::lastSendedScore, 0);
  // A failed post leaves the score unsent, so the button stays on for another try.
  EXPECT_TRUE(send->interactable);
}

// A peer that misbehaves in one way; both requests of the score board end in their failure
// message, with the reason in the log.
class ScoreBoardHostilePeerTest : public ScoreBoardTest,
                                  public ::testing::WithParamInterface<HostileCase> {};

TEST_P(ScoreBoardHostilePeerTest, EndsInTheFailureMessage) {
  const HostileCase& c = GetParam();
  // Set before the first request, so that a peer that stalls or floods is given up soon enough for
  // the 5 s bound below.
  online_test::UseHostilePeerLimits(webSettings());
  tarnel::LogCapture log;
  VelGlobals::bestScore = 10;

  HostilePeer rankingPeer(c.behaviour, c.bytes);
  UseServer(tarnel::ToUtf16("http://127.0.0.1:" + std::to_string(rankingPeer.port())));
  const auto start = std::chrono::steady_clock::now();
  menu->GetScoresDataUI(u"today");
  ASSERT_TRUE(FetchDone());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(info->text, Lang::strConnectionFiled);
  EXPECT_EQ(info->color, kError);

  // The post gets a peer of its own, so its failure does not depend on what the first connection
  // did to the other.
  HostilePeer postPeer(c.behaviour, c.bytes);
  UseServer(tarnel::ToUtf16("http://127.0.0.1:" + std::to_string(postPeer.port())));
  menu->PostScoresDataUI();
  ASSERT_TRUE(PostDone());
  EXPECT_EQ(message->text, Lang::strUploadFiled);
  EXPECT_EQ(message->color, kError);
  EXPECT_EQ(VelGlobals::lastSendedScore, 0);

  // One entry for the fetch and one for the post: each failure must log its reason exactly once.
  EXPECT_EQ(log.Count(c.logged), 2u) << c.logged;
}

INSTANTIATE_TEST_SUITE_P(Peers, ScoreBoardHostilePeerTest,
                         ::testing::ValuesIn(online_test::kHostilePeers),
                         online_test::HostileCaseName);

}  // namespace
