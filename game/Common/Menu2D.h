#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/Scr_Scores/UploadWindow.h"

// The controller of the main menu scene. It sits on the same scene object as VelGlobals.
//
// This file holds its score board side so far: the ranking fetch and the score post with
// their messages, the upload window and the board's rows and information line. The screens,
// the name entry on the on-screen keyboard, the click throttle, sharing and the rate prompt
// come with the rest of the menu.
//
// Routines (the fetch "GetScoresData", the post "PostScoresData" and the panel scaling) run on
// this component, so they stop when the menu object is deactivated or destroyed; a request in
// flight is cancelled with them. Every failure ends in a message on the board or in the upload
// window and a log line; nothing is retried.
class Menu2D : public tarnel::Component {
 public:
  // Scene data.
  // The list of rows; carries LeaderBoard. Its parent is a scroll view whose child at index 1
  // is the information text.
  tarnel::Ref<tarnel::SceneObject> leaderboard;
  // Child 0 is the panel that scales; the panel's children 0, 1 and 2 are the message text,
  // the progress part and the completion part.
  tarnel::Ref<UploadWindow> uploadWindow;
  tarnel::Ref<tarnel::Button> btnSend;

  // 32: the name is being typed before the first post.
  int32_t menuState = 0;
  // The period shown on the board: 0 none yet, 1 "today", 2 "last30days", 3 "alltime".
  int32_t leaderboardState = 0;
  // The last fetch started by GetScoresDataUI; stays set once made.
  tarnel::RoutineHandle fetchRoutine;

  // The period tabs: "today", "month" (sent as "last30days") or "alltime". Asking for the
  // period already shown does nothing; a tampered record shows the connection failure instead.
  void GetScoresDataUI(std::u16string period);
  // Clears the rows, shows the loading text, fetches the ranking of `period` and fills the rows.
  tarnel::Routine GetScoresData(std::u16string period);

  // The send button: posts the best score under the player's name. Without a saved name the
  // menu enters state 32 for the name entry, which posts once the name is confirmed.
  void PostScoresDataUI();
  // Sends the signed post and reports it in the upload window; a success stores the posted
  // score (SendScore).
  tarnel::Routine PostScoresData();
  // Sys::SaveSendScore, then the send button stops being interactable.
  void SendScore();

  // Activates the upload window and scales its panel in over 0.12 s.
  void UploadConfirmShow();
  // type 0: in progress, 1: complete, 2: failed; any other type only sets the text (white).
  void UploadConfirmMessage(std::u16string_view text, int32_t type);
  // The window's close control: refetches the period shown (or, for a tampered record, shows
  // the connection failure) and scales the panel out over 0.1 s, then deactivates the window.
  void UploadConfirmHide();
  void ShowPostError();

  // Stops the scroll view's glide and empties every row.
  void ClearLeaderboard();
  // The board's information line: type 1 in the error colour, any other in the normal one.
  void LeaderboardInfo(std::u16string_view text, int32_t type);

  static std::u16string FormatNum(std::u16string_view text);

  // The period name of a leaderboardState value; none for 0 and unknown values.
  static std::optional<std::u16string> PeriodName(int32_t state);
  // The leaderboardState value of a period name as sent ("last30days", not "month"); 0 if none.
  static int32_t PeriodState(std::u16string_view period);

 private:
  // Scales `panel` from 0 to 1 (show, activating it first) or from 1 to 0 (hide, then
  // deactivating it and the upload window) over `seconds` of real time.
  tarnel::Routine ScalePanel(tarnel::Ref<tarnel::SceneObject> panel, bool show, float seconds);
  void StartScalePanel(bool show, float seconds);
  tarnel::SceneObject* UploadPanel() const;

  tarnel::RoutineHandle m_scaleRoutine;
};
