#include "game/PluginsExt/DontDestory.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

TARNEL_COMPONENT(DontDestory, tarnel::Component);

void DontDestory::OnCreate() {
  tarnel::SceneObject* root = sceneObject();
  while (root->parent() != nullptr) root = root->parent();
  sceneObject()->engine().MakePersistent(root);
}
