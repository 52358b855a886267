#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/game/Scr_Scores/UploadWindow.h>

namespace tarnel::game {

class Keyboard;
class UiElement;

// The controller of the main menu scene. It sits on the same scene object as VelGlobals.
//
// It opens and closes the pop-up screens (score board, quit confirmation, more games, rate
// screen, name confirmation) with the screen transitions of the widget framework, keeps the
// menu state that gates clicks and the bottom banner, drives the name entry on the on-screen
// keyboard before a post, and runs the score board: the ranking fetch and the score post with
// their messages, the upload window and the board's rows and information line.
//
// Menu states: 0 idle (clicks allowed, banner shown), 1 quit confirmation, 2 the more-games or
// rate screen, 3 score board (banner hidden), 4 the settings screen, 31 name edited from the
// name label, 32 name typed before the first post. Only 0 allows clicks; the scene's buttons
// set 2 and 4 and leave the banner as it is.
// For 0.3 s of real time after every screen change (and after start-up) clicks are refused.
//
// Routines (the fetch "GetScoresData", the post "PostScoresData" and the panel scaling) run on
// this component, so they stop when the menu object is deactivated or destroyed; a request in
// flight is cancelled with them. Every failure ends in a message on the board or in the upload
// window and a log line; nothing is retried by itself (a failed post offers a retry button).
class Menu2D : public Component {
 public:
  // Scene data: the screens.
  Ref<UiElement> m_Score;
  Ref<UiElement> m_Quit;
  Ref<UiElement> m_MoreGame;
  Ref<UiElement> m_RateGame;
  // Shown while the player types a name before posting.
  Ref<UiElement> nameConfirmPanel;
  Ref<Keyboard> keyboard;
  // The list of rows; carries LeaderBoard. Its parent is a scroll view whose child at index 1
  // is the information text.
  Ref<SceneObject> leaderboard;
  // Child 0 is the panel that scales; the panel's children 0, 1 and 2 are the message text,
  // the progress part and the completion part; child 3, when there, is the retry button.
  Ref<UploadWindow> uploadWindow;
  Ref<Button> btnSend;

  int32_t menuState = 0;
  // The period shown on the board: 0 none yet, 1 "today", 2 "last30days", 3 "alltime".
  int32_t leaderboardState = 0;
  // The last fetch started by GetScoresDataUI; stays set once made.
  RoutineHandle fetchRoutine;
  // Real time of the last screen change.
  float clickableTimer = 0;
  // Clicks allowed by the throttle.
  bool clickable = false;

  static inline Ref<Menu2D> Instance;
  // The first start in this process has looked at the rate prompt.
  static inline bool IsChecked = false;

  // States 0 and 3 show and hide the bottom banner; other states touch no advertising.
  void SetMenuState(int32_t state);
  // Nothing for a null screen. Both take 0.25 s and refuse clicks for 0.3 s. Showing the score
  // board first imports the stored "Best" as the best score (Sys::SaveCoin) and makes the send
  // button interactable exactly when that score was not posted yet. Hiding the score board,
  // quit, more-games or rate screen returns to state 0 without a banner call.
  void ShowScreen(UiElement* screen);
  void HideScreen(UiElement* screen);
  // The score board on "alltime"; state 3.
  void ShowScore();
  void HideScore();
  void ShowQuitConfirm();
  // Asks the engine to end the application; the host leaves its loop after this frame.
  void Quit();
  // The developer's page in the store.
  void ShowMoreGame();

  // The keyboard's enter key. An empty text puts the player's name back into the buffer and
  // does nothing else. In state 32 the name is saved, the keyboard and the name panel close,
  // the state becomes 3 and the score is posted; in state 31 the name is saved and the
  // keyboard closes. Other states ignore it.
  void KeyboardEnter();
  // Activates the keyboard and slides it in.
  void ShowKeyboard();
  // The back key during a name entry (state 31 or 32): the keyboard (and in state 32 the name
  // panel) closes, the typed text goes back to the saved name and the state returns to 3,
  // the score board the entry started from. Nothing is saved or posted.
  void CancelNameEntry();
  // Sys::SaveName.
  void SaveName();
  // Interactable when the best score is above 0 and above the last posted one; never turned
  // off here.
  void UpdateBtnSend(Button* button);
  // When `flag`, the rate screen closes.
  void ShowElements(bool flag);
  // The rate screen's answers: ask again four launches later, never, or rate now (and never
  // again). Each writes "RateCounter".
  void RateThis_Later();
  void RateThis_Never();
  void RateThis_Rate();

  // Clicks allowed: state 0 and the throttle open.
  bool canClick() const;
  // True without a live menu; else the live menu's canClick.
  static bool CanClick();

  // "I get " + grouped best score + " score in game '" + title + "'. Can you beat me?"
  std::u16string GetDesc(std::u16string_view title) const;
  // The menu's share and achievement buttons do nothing.
  void ShareFacebook() {}
  void ShareTwitter() {}
  void ShareVk() {}
  void ShareToWeChat() {}
  void OnBtnShare() {}
  void ShowArchieve() {}
  void GetArchievements() {}
  void ShowRateMenu() {}

  // The period tabs: "today", "month" (sent as "last30days") or "alltime". Asking for the
  // period already shown does nothing; a tampered record shows the connection failure instead.
  void GetScoresDataUI(std::u16string period);
  // Clears the rows, shows the loading text, fetches the ranking of `period` and fills the rows.
  Routine GetScoresData(std::u16string period);

  // The send button: posts the best score under the player's name. Without a saved name the
  // keyboard and the name panel open in state 32, and confirming the name posts.
  void PostScoresDataUI();
  // Sends the signed post and reports it in the upload window; a success stores the posted
  // score (SendScore).
  Routine PostScoresData();
  // Sys::SaveSendScore, then the send button stops being interactable.
  void SendScore();
  // The upload window's retry button, offered after a post the network or the server
  // refused: posts the same score again.
  void RetryPost();

  // Activates the upload window and scales its panel in over 0.12 s.
  void UploadConfirmShow();
  // type 0: in progress, 1: complete, 2: failed; any other type only sets the text (white).
  // Types 0 to 2 hide the retry button; a failed post shows it afterwards.
  void UploadConfirmMessage(std::u16string_view text, int32_t type);
  // The window's close control: refetches the period shown (or, for a tampered record, shows
  // the connection failure) and scales the panel out over 0.1 s, then deactivates the window.
  void UploadConfirmHide();
  void ShowPostError();

  // Stops the scroll view's glide and empties every row; an empty row is hidden, so the
  // board shows only rows that hold a rank.
  void ClearLeaderboard();
  // The board's information line: type 1 in the error colour, any other in the normal one.
  void LeaderboardInfo(std::u16string_view text, int32_t type);

  static std::u16string FormatNum(std::u16string_view text);

  // The period name of a leaderboardState value; none for 0 and unknown values.
  static std::optional<std::u16string> PeriodName(int32_t state);
  // The leaderboardState value of a period name as sent ("last30days", not "month"); 0 if none.
  static int32_t PeriodState(std::u16string_view period);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnRemove() override;

 private:
  // The rate screen at the first start of a process, when its launch has come.
  void CheckRatePrompt();
  // Scales `panel` from 0 to 1 (show, activating it first) or from 1 to 0 (hide, then
  // deactivating it and the upload window) over `seconds` of real time.
  Routine ScalePanel(Ref<SceneObject> panel, bool show, float seconds);
  void StartScalePanel(bool show, float seconds);
  SceneObject* UploadPanel() const;

  RoutineHandle m_scaleRoutine;
};

}  // namespace tarnel::game
