#include "platform/fsm/actions/GoToScene.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/Application.h"
#include "platform/fsm/Binder.h"

namespace tarnel::fsm {

TARNEL_CLASS(GoToScene, Action);
TARNEL_FIELDS(GoToScene, sceneName, sceneIndex);

void GoToScene::Reset() {
  sceneName.clear();
  sceneIndex = 0;
}

void GoToScene::Bind(Binder& b) {
  b.Bind(sceneIndex, "sceneIndex");
}

void GoToScene::OnEnter() {
  Finish();
  Application& app = engine().Service<Application>();
  const bool asked = sceneName.empty() ? app.LoadLevel(sceneIndex.Get()) : app.LoadLevel(sceneName);
  if (!asked)
    Fail("no scene " +
         (sceneName.empty() ? std::to_string(sceneIndex.Get()) : "'" + sceneName + "'"));
}

}  // namespace tarnel::fsm
