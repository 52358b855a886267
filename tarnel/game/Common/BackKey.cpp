#include <tarnel/game/Common/BackKey.h>

#include <memory>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Common/ScreenBack.h>
#include <tarnel/platform/input/InputService.h>

namespace tarnel::game {

TARNEL_COMPONENT(BackKey, Component);
TARNEL_DESCRIBE(BackKey, "The back key of a menu scene: sends Escape to the open screen on top.");

void BackKey::OnFrame() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // A full-screen ad or the privacy form holds the input while it shows: the screen beneath
  // it is not the one the player sees.
  if (UiService* ui = sceneObject()->engine().FindService<UiService>();
      ui && ui->pointerCaptured()) {
    Log::Info("Menu", "back: an ad or a form covers the screens");
    return;
  }
  ScreenBack* top = nullptr;
  for (const std::unique_ptr<SceneObject>& root : sceneObject()->engine().activeScene().roots())
    if (ScreenBack* found = ScreenBack::Top(*root)) top = found;
  if (!top) {
    Log::Info("Menu", "back: no open screen");
    return;
  }
  Log::Info("Menu", "back on {}", top->sceneObject()->name());
  top->Back();
}

}  // namespace tarnel::game
