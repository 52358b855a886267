#include <tarnel/game/PluginsExt/Startup.h>

#include <exception>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/PluginsExt/AdsController.h>

namespace tarnel::game {

TARNEL_COMPONENT(Startup, Component);
TARNEL_DESCRIBE(
    Startup,
    "The loading scene: loads the text table, waits for the ads package, then loads scene 1.");
TARNEL_FIELDS(Startup, initText, initTxt);
TARNEL_OPERATIONS(Startup, DoInitWork);

void Startup::OnCreate() {
  bCalled = false;
  // The texts of every later scene come from the table; a table that cannot be read leaves
  // the scenes' own texts and the built-in status texts, and the game goes on.
  try {
    GTXTManager::GetInstance().Init();
  } catch (const std::exception& e) {
    Log::Error("Startup", "the text table could not be loaded: {}", e.what());
  }
  AdsController::onInitAd.Add([] { bInitDone = true; });
}

void Startup::OnStart() {
  StartRoutine(LoadingText(), "LoadingText");
}

void Startup::OnFrame() {
  if (bInitDone && !bCalled) {
    bCalled = true;
    DoInitWork();
  }
}

void Startup::DoInitWork() {
  Log::Info("Startup", "ads ready; loading scene 1");
  sceneObject()->engine().LoadSceneAsync(1);
}

Routine Startup::LoadingText() {
  size_t index = 0;
  for (;;) {
    // The label's object may be switched off by scene data or unloaded with its scene.
    if (!initText || !initText->activeInTree()) co_return;
    if (initTxt) initTxt->text = kLoadingTexts[index];
    index = (index + 1) % std::size(kLoadingTexts);
    co_await WaitSeconds(0.1f);
  }
}

}  // namespace tarnel::game
