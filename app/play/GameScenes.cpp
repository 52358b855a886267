#include "app/play/GameScenes.h"

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/services/Resources.h>
#include "app/play/HostScene.h"

namespace tarnel::app {

int RegisterGameScenes(Engine& engine) {
  const int before = engine.sceneCount();
  if (!engine.Service<Resources>().Find("scenes/build")) {
    Log::Info("Play", "no scene build list in {}: showing the host scene",
              engine.assetsFolder().string());
  } else if (  // a service: it builds each scene when it loads, so it lives with the engine
      !engine.Service<SceneFiles>().RegisterBuildList() || engine.sceneCount() == before) {
    Log::Error("Play", "the scene build list gave no scenes: showing the host scene");
  }
  if (engine.sceneCount() == before) RegisterHostScene(engine);
  return engine.sceneCount();
}

}  // namespace tarnel::app
