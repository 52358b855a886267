/*
 * Answers pausing, resuming and returning to the menu with ads, and switches the touch rig to
 * match the state of play. OnPauseGame and ReturnToMenu advance one shared counter, but only
 * ReturnToMenu acts on it. OnFrame works apart from these, polling the play menu, the time scale
 * and GlobalSettings::IsTilt.
 */
#include <tarnel/game/add/GameManager.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/game/add/GlobalSettings.h>

namespace tarnel::game {

TARNEL_COMPONENT(GameManager, Component);
TARNEL_DESCRIBE(GameManager,
                "Frames the play: pause banner, interstitials on return, the touch steering rig.");
TARNEL_FIELDS(GameManager, inputRig, playMenu, lastCheckTime);
TARNEL_OPERATIONS(GameManager, OnPauseGame, OnUnPauseGame, ReturnToMenu);

CumulativeCounter& GameManager::sCounter() {
  static CumulativeCounter counter(0, 2);
  return counter;
}

void GameManager::OnStart() {
  if (inputRig) inputRig->SetActive(false);
  lastCheckTime = -1;
}

void GameManager::OnFrame() {
  const float now = Time::realTimeSinceStartUp();
  // Real time keeps running while the time scale is 0, so the rig can still be switched off then.
  // The start value -1 lets the first frame through at once.
  if (now <= lastCheckTime + 0.1f) return;
  lastCheckTime = now;
  if (!inputRig) return;
  const bool playing = playMenu && playMenu->activeInTree() && Time::timeScale() > 0.01f;
  inputRig->SetActive(playing && !GlobalSettings::IsTilt);
}

void GameManager::OnPauseGame() {
  sCounter().Increase();
  AdsController::AdsBannerShow(true, AdPosition::Bottom);
}

void GameManager::OnUnPauseGame() {
  AdsController::AdsBannerShow(false, AdPosition::Bottom);
}

void GameManager::ReturnToMenu() {
  sCounter().Increase();
  // From 0, a pause then a return gives 1, then 0, and asks for the ad; two pauses then a return
  // end at 1 and do not.
  if (sCounter().IsReady()) AdsController::s_ShowInterstitial(0);
}

}  // namespace tarnel::game
