/*
 * Runs the score board side of the menu: it loads a period's ranking into the rows, posts the best
 * score and reports the outcome on the board's information line or in the upload window.
 * GetScoresDataUI and PostScoresDataUI check whether a request may go out, then start the
 * coroutines that send it and wait. Closing the upload window loads the current period again, so
 * the board can catch up with a post. leaderboardState carries the period between these calls, and
 * the routine names let a later call stop an earlier request.
 */
#include <tarnel/game/Common/Menu2D.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/services/Json.h>
#include <tarnel/engine/services/WebRequest.h>
#include <tarnel/engine/ui/ScrollRect.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/RankingAnswer.h>
#include <tarnel/game/Common/ScoreRanking.h>
#include <tarnel/game/Common/ScoreResponse.h>
#include <tarnel/game/Common/ScreenBack.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/Common/UiElement.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Loc/Lang.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>
#include <tarnel/game/Scr_Scores/LeaderBoard.h>

namespace tarnel::game {

TARNEL_COMPONENT(Menu2D, Component);
TARNEL_DESCRIBE(
    Menu2D, "The main menu: its screens, the score board's download and upload, the name entry.");
TARNEL_FIELDS(Menu2D, m_Score, m_Quit, m_MoreGame, m_RateGame, nameConfirmPanel, leaderboard,
              keyboard, uploadWindow, btnSend, menuState, leaderboardState);
TARNEL_OPERATIONS(Menu2D, SetMenuState, ShowScreen, HideScreen, ShowScore, HideScore,
                  GetScoresDataUI, ShowQuitConfirm, Quit, ShowMoreGame, PostScoresDataUI,
                  KeyboardEnter, ShowKeyboard, CancelNameEntry, SaveName, SendScore, RetryPost,
                  UpdateBtnSend, UploadConfirmShow, UploadConfirmHide, ShowPostError,
                  ClearLeaderboard, ShowElements, RateThis_Later, RateThis_Never, RateThis_Rate,
                  ShareFacebook, ShareTwitter, ShareVk, ShareToWeChat, OnBtnShare, ShowArchieve,
                  GetArchievements, ShowRateMenu);

namespace {

constexpr Color kErrorColor{1.0f, 0.39f, 0.0f, 0.7f};
constexpr Color kNormalColor{0.4f, 0.95f, 0.36f, 0.6f};
constexpr Color kPlainColor{1.0f, 1.0f, 1.0f, 0.8f};

constexpr const char* kModule = "Scores";

// The answer of a score board request, or why it is not usable.
struct Answer {
  ScoreResponse response;
  // Callers take an empty text as success and look at response only then.
  std::string failure;
};

// A transport error wins over the body, which is then not parsed. The server's own code is not
// judged here; PostScoresData does that.
Answer ReadAnswer(const WebRequest& request) {
  Answer answer;
  if (!request.error().empty()) {
    answer.failure = request.error();
    return answer;
  }
  Result<ScoreResponse> response = JsonRecords::Read<ScoreResponse>(request.text());
  if (response)
    answer.response = std::move(*response);
  else
    answer.failure = std::move(response.error().message);
  return answer;
}

Text* TextOf(SceneObject* object) {
  return object ? object->GetComponent<Text>() : nullptr;
}

void MarkBack(Component* screen, bool open) {
  if (!screen) return;
  if (auto* back = screen->GetComponent<ScreenBack>())
    open ? back->MarkOpen() : back->MarkClosing();
}

// The upload panel's retry button (child 3), when the scene has one.
void ShowRetry(SceneObject* panel, bool show) {
  // A count above 3 means that index 3 exists.
  if (panel && panel->childCount() > 3) panel->GetChild(3)->SetActive(show);
}

}  // namespace

std::optional<std::u16string> Menu2D::PeriodName(int32_t state) {
  switch (state) {
    case 1:
      return u"today";
    case 2:
      return u"last30days";
    case 3:
      return u"alltime";
    default:
      return std::nullopt;
  }
}

// Inverts PeriodName by trying its states in turn, so the names are kept in one place. A further
// period needs a case there and a higher bound here.
int32_t Menu2D::PeriodState(std::u16string_view period) {
  for (int32_t state = 1; state <= 3; ++state)
    if (PeriodName(state) == period) return state;
  return 0;
}

std::u16string Menu2D::FormatNum(std::u16string_view text) {
  return ScoreRanking::FormatNum(text);
}

void Menu2D::GetScoresDataUI(std::u16string period) {
  if (VelGlobals::ch != 0) {
    ClearLeaderboard();
    LeaderboardInfo(Lang::strConnectionFiled, 1);
    return;
  }
  // Has to come before the lookup, because PeriodState knows only the names as they are sent.
  if (period == u"month") period = u"last30days";
  const int32_t state = PeriodState(period);
  if (state == 0) {
    Log::Warning(kModule, "unknown ranking period '{}'", ToUtf8(period));
    return;
  }
  // The state is set when a fetch starts, not when it ends, so tapping the same tab during loading
  // does not send a second request.
  if (state == leaderboardState) return;

  // A new period replaces whatever the menu is doing on the board, an upload included.
  if (fetchRoutine) StopAllRoutines();
  fetchRoutine = StartRoutine(GetScoresData(period), "GetScoresData");
  leaderboardState = state;
}

Routine Menu2D::GetScoresData(std::u16string period) {
  ClearLeaderboard();
  LeaderboardInfo(Lang::strLoading, 0);

  // The board reads no more of the answer than the rows it shows (and a margin) can take: an
  // answer of millions of rows costs what one of a hundred does.
  const LeaderBoard* shown = leaderboard ? leaderboard->GetComponent<LeaderBoard>() : nullptr;
  // Without a board the limits are worked out for 0 rows.
  const RankingLimits limits = RankingLimits::ForRowsShown(shown ? shown->items.size() : 0);
  WebRequest request = WebRequest::Get(VelGlobals::GetScoreRankUrl(Globals::GameTitle(), period));
  request.ReadAtMost(limits.maxBytes);
  co_await request.Send();

  // The checks go from transport to parsing to content, each made only while failure is empty, so
  // the log names the first cause.
  std::string failure = request.error();
  RankingAnswer answer;
  if (failure.empty()) {
    Result<RankingAnswer> read =
        RankingAnswer::Read(request.text(), request.truncated(), limits.maxRows);
    if (read)
      answer = std::move(*read);
    else
      failure = std::move(read.error().message);
  }
  request.Dispose();
  if (failure.empty()) {
    if (answer.code != 0)
      failure = "the server answered code " + std::to_string(answer.code);
    else if (!answer.isRanking)
      failure = "the answer holds no ranking list";
  }
  if (!failure.empty()) {
    Log::Warning(kModule, "ranking '{}' failed: {}", ToUtf8(period), failure);
    LeaderboardInfo(Lang::strConnectionFiled, 1);
    co_return;
  }

  const std::vector<ScoreRanking::Row>& rows = answer.rows;
  // Looked up again because the list or its component may have gone during the wait; the pointer
  // taken before it must not be reused here.
  LeaderBoard* board = leaderboard ? leaderboard->GetComponent<LeaderBoard>() : nullptr;
  size_t filled = 0;
  if (board) {
    // The shorter side decides: 100 rows on a board of 20 items fill 20, while 5 rows leave the
    // other 15 hidden, as ClearLeaderboard left them.
    const size_t count = std::min(rows.size(), board->items.size());
    for (size_t i = 0; i < count; ++i) {
      LeaderBoardItem* item = board->items[i].get();
      if (!item) continue;
      if (item->Name) item->Name->text = rows[i].name;
      if (item->Score) item->Score->text = rows[i].score;
      // A row without a name counts as no rank: its item is hidden, is not marked as the player's
      // and does not add to filled.
      const bool ranked = !rows[i].name.empty();
      item->sceneObject()->SetActive(ranked);
      item->MarkOwn(ranked && ScoreRanking::IsPlayers(rows[i], VelGlobals::playerName,
                                                      VelGlobals::lastSendedScore));
      if (ranked) ++filled;
    }
  }
  // A board with no rank says so rather than showing nothing.
  LeaderboardInfo(filled == 0 ? Lang::ShownText(u"scores_empty").value_or(u"") : u"", 0);
}

void Menu2D::PostScoresDataUI() {
  if (VelGlobals::nameChanged == 0) {
    // The name is typed first; confirming it (KeyboardEnter in state 32) posts.
    ShowKeyboard();
    ShowScreen(nameConfirmPanel.get());
    menuState = 32;
    return;
  }
  if (VelGlobals::ch != 0) {
    ShowPostError();
    return;
  }
  StartRoutine(PostScoresData(), "PostScoresData");
}

Routine Menu2D::PostScoresData() {
  const std::u16string url = VelGlobals::GetPostScoreUrl(
      VelGlobals::playerName, Globals::GameTitle(), VelGlobals::bestScore);
  WebRequest request = WebRequest::Get(url);
  // The window is set up between sending and waiting, so the progress message is on screen while
  // the routine is suspended.
  auto sent = request.Send();
  UploadConfirmShow();
  UploadConfirmMessage(Lang::strUploading, 0);
  co_await sent;

  const Answer answer = ReadAnswer(request);
  if (!answer.failure.empty()) {
    Log::Warning(kModule, "score post failed: {}", answer.failure);
    UploadConfirmMessage(Lang::strUploadFiled, 2);
    // Must follow the message call, which hides the retry button for type 2.
    ShowRetry(UploadPanel(), true);
    co_return;
  }
  // The request itself worked here, but a nonzero code is a refusal by the server and is shown to
  // the player like a network failure.
  if (answer.response.code != 0) {
    UploadConfirmMessage(Lang::strUploadFiled, 2);
    ShowRetry(UploadPanel(), true);
    Log::Warning(kModule, "POST SCORES TEST: {}", ToUtf8(url));
    co_return;
  }
  UploadConfirmMessage(Lang::strUploadComplete, 1);
  SendScore();
}

void Menu2D::RetryPost() {
  ShowRetry(UploadPanel(), false);
  // Ends a post that is still running, so that two of them do not write to the same window.
  StopRoutine("PostScoresData");
  // Going through the UI entry point repeats the name and ch checks before anything is sent.
  PostScoresDataUI();
}

void Menu2D::SendScore() {
  Sys::SaveSendScore();
  if (btnSend) btnSend->interactable = false;
}

// Gives null both for a missing window and for one without children, so each caller tests the
// result before using the panel.
SceneObject* Menu2D::UploadPanel() const {
  UploadWindow* window = uploadWindow.get();
  if (!window || window->sceneObject()->childCount() == 0) {
    Log::Warning(kModule, "the menu has no upload window with a panel");
    return nullptr;
  }
  return window->sceneObject()->GetChild(0);
}

void Menu2D::UploadConfirmShow() {
  if (!UploadPanel()) return;
  uploadWindow->sceneObject()->SetActive(true);
  MarkBack(uploadWindow.get(), true);
  StartScalePanel(true, 0.12f);
}

void Menu2D::UploadConfirmMessage(std::u16string_view text, int32_t type) {
  SceneObject* panel = UploadPanel();
  if (!panel) return;
  SceneObject* progress = panel->GetChild(1);
  SceneObject* completion = panel->GetChild(2);
  if (type == 0 || type == 1 || type == 2) {
    // Success and failure share the completion part; only the colour and the text tell them apart.
    // An unlisted type leaves the parts as they were.
    if (progress) progress->SetActive(type == 0);
    if (completion) completion->SetActive(type != 0);
    ShowRetry(panel, false);
  }
  Text* message = TextOf(panel->GetChild(0));
  if (!message) {
    Log::Warning(kModule, "the upload panel has no message text");
    return;
  }
  message->color = type == 0 || type == 1 ? kNormalColor : type == 2 ? kErrorColor : kPlainColor;
  message->text = text;
}

void Menu2D::UploadConfirmHide() {
  if (VelGlobals::ch != 0) {
    ClearLeaderboard();
    LeaderboardInfo(Lang::strConnectionFiled, 1);
  } else {
    // Starts the routine directly, because GetScoresDataUI would ignore a period that is already
    // current. With leaderboardState 0 there is no name and nothing is fetched.
    StopRoutine("GetScoresData");
    if (std::optional<std::u16string> period = PeriodName(leaderboardState))
      StartRoutine(GetScoresData(*period), "GetScoresData");
  }
  MarkBack(uploadWindow.get(), false);
  if (UploadPanel()) StartScalePanel(false, 0.1f);
}

void Menu2D::ShowPostError() {
  UploadConfirmShow();
  UploadConfirmMessage(Lang::strUploadFiled, 2);
}

void Menu2D::StartScalePanel(bool show, float seconds) {
  // A newer show or hide takes over the panel from one still under way.
  if (m_scaleRoutine) StopRoutine(m_scaleRoutine);
  m_scaleRoutine = StartRoutine(ScalePanel(UploadPanel(), show, seconds));
}

Routine Menu2D::ScalePanel(Ref<SceneObject> panel, bool show, float seconds) {
  if (!panel) co_return;
  // Held as a Ref and tested again at the end, since the window can go away while the routine
  // waits.
  Ref<SceneObject> window = panel->parent();
  const float start = Time::realTimeSinceStartUp();
  const float from = show ? 0.0f : 1.0f;
  const float to = show ? 1.0f : 0.0f;
  if (show) panel->SetActive(true);
  bool done = false;
  while (panel) {
    const float elapsed = Time::realTimeSinceStartUp() - start;
    // A duration of zero or less jumps straight to the final size and avoids the division.
    const float k = seconds > 0 ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    const float size = from + k * (to - from);
    panel->transform()->localScale = {size, size, 1};
    if (done) {
      if (!show) {
        panel->SetActive(false);
        if (window) window->SetActive(false);
      }
      co_return;
    }
    // Finishing waits for one more pass, so the final size lasts a frame before a hidden panel and
    // its window are deactivated.
    if (k >= 1) done = true;
    co_await NextFrame();
  }
}

// Leaves the information line alone, so callers follow it with LeaderboardInfo to replace the old
// text. GetScoresData later reactivates the items that receive a rank.
void Menu2D::ClearLeaderboard() {
  SceneObject* list = leaderboard.get();
  if (!list) {
    Log::Warning(kModule, "the menu has no leaderboard");
    return;
  }
  if (SceneObject* view = list->parent())
    if (auto* scroll = view->GetComponent<ScrollRect>()) scroll->StopMovement();
  if (auto* board = list->GetComponent<LeaderBoard>()) {
    for (const Ref<LeaderBoardItem>& item : board->items) {
      if (!item) continue;
      if (item->Name) item->Name->text.clear();
      if (item->Score) item->Score->text.clear();
      item->MarkOwn(false);
      item->sceneObject()->SetActive(false);
    }
  }
}

void Menu2D::LeaderboardInfo(std::u16string_view text, int32_t type) {
  SceneObject* list = leaderboard.get();
  SceneObject* view = list ? list->parent() : nullptr;
  // The text belongs to the scroll view, not to the list, so hiding rows does not hide it. An
  // empty text is how GetScoresData removes the loading message.
  Text* info = view && view->childCount() > 1 ? TextOf(view->GetChild(1)) : nullptr;
  if (!info) {
    Log::Warning(kModule, "the leaderboard has no information text");
    return;
  }
  info->color = type == 1 ? kErrorColor : kNormalColor;
  info->text = text;
}

}  // namespace tarnel::game
