/*
 * Publishes itself as Instance at start, which is how the dialogs' Create operations find it, and
 * moves its object tree out of reach of scene changes.
 */
#include <tarnel/game/Native/DialogManager.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/Native/AndroidDialogs.h>
#include <tarnel/game/PluginsExt/StoreView.h>

namespace tarnel::game {

TARNEL_COMPONENT(DialogManager, Component);
TARNEL_DESCRIBE(DialogManager,
                "Holds the in-scene dialogs that stand in for the device's native ones.");
TARNEL_FIELDS(DialogManager, androidMessage, androidDialog, androidRateUsPopUp);
TARNEL_OPERATIONS(DialogManager, RateGame);

void DialogManager::OnStart() {
  // Until this has run, Create finds no manager and returns null.
  Instance = this;
  // Climbs to the topmost ancestor, since the whole tree is kept: for Root/UI/Dialogs, Root is
  // made persistent, with everything else under it.
  SceneObject* root = sceneObject();
  while (root->parent() != nullptr) root = root->parent();
  sceneObject()->engine().MakePersistent(root);
}

void DialogManager::RateGame() {
  StoreView::RateGame();
}

}  // namespace tarnel::game
