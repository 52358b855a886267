#include "app/play/GameScenes.h"

#include "app/play/HostScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tarnel::app {

int RegisterGameScenes(Engine& engine) {
  const int before = engine.sceneCount();
  if (engine.sceneCount() == before) {
    Log::Info("Play", "no scene build list in {}: showing the host scene",
              engine.assetsFolder().string());
    RegisterHostScene(engine);
  }
  return engine.sceneCount();
}

}  // namespace tarnel::app
