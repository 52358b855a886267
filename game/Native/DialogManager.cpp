/*
 * Publishes itself as Instance on start, makes its object tree persistent and forwards rating
 * requests to StoreView.
 */
#include "game/Native/DialogManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "game/Native/AndroidDialogs.h"
#include "game/PluginsExt/StoreView.h"

TARNEL_COMPONENT(DialogManager, tarnel::Component);
TARNEL_FIELDS(DialogManager, androidMessage, androidDialog, androidRateUsPopUp);
TARNEL_OPERATIONS(DialogManager, RateGame);

void DialogManager::OnStart() {
  Instance = this;
  // MakePersistent is given the topmost ancestor; an object without a parent is its own root.
  tarnel::SceneObject* root = sceneObject();
  while (root->parent() != nullptr) root = root->parent();
  sceneObject()->engine().MakePersistent(root);
}

void DialogManager::RateGame() {
  StoreView::RateGame();
}
