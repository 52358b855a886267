#pragma once

#include <cstdint>

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// The place of the platform's game service (scores, leaderboard, store page). There is no such
// service on the platforms this game ships to, so every operation does nothing.
class SocialManager : public Component {
 public:
  void SubmitScore(int32_t score) { (void)score; }
  void ShowLeaderBoard() {}
  void OpenAppStore() {}

  void ConnectGooglePlay() {}
  void OnPlayerConnected() {}
  void ActionConnectionResultReceived() {}

 private:
  [[maybe_unused]] bool isGooglePlayConnected = false;
  [[maybe_unused]] bool isTryConnect = false;
};

}  // namespace tarnel::game
