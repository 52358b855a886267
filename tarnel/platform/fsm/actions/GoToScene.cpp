/*
 * Asks the application for another scene on entry and reports an error when the request is turned
 * down.
 */
#include <tarnel/platform/fsm/actions/GoToScene.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(GoToScene, Action);
TARNEL_DESCRIBE(GoToScene, "Loads a scene by name or build index at the start of the next frame.");
TARNEL_FIELDS(GoToScene, sceneName, sceneIndex);

void GoToScene::Reset() {
  sceneName.clear();
  sceneIndex = 0;
}

void GoToScene::Bind(Binder& b) {
  b.Bind(sceneIndex, "sceneIndex");
}

void GoToScene::OnEnter() {
  // Finished before the request, so an unknown scene does not leave the action running.
  Finish();
  Application& app = engine().Service<Application>();
  // A name wins: `sceneIndex` is read only when `sceneName` is empty.
  const bool asked = sceneName.empty() ? app.LoadLevel(sceneIndex.Get()) : app.LoadLevel(sceneName);
  if (!asked)
    Fail("no scene " +
         (sceneName.empty() ? std::to_string(sceneIndex.Get()) : "'" + sceneName + "'"));
}

}  // namespace tarnel::fsm
