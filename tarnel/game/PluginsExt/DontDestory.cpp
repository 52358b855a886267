/*
 * Climbs from its own object to the topmost parent and makes that persistent on creation; an
 * object without a parent is its own root.
 */
#include <tarnel/game/PluginsExt/DontDestory.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(DontDestory, Component);
TARNEL_DESCRIBE(DontDestory, "Keeps its object's root across scene loads.");

void DontDestory::OnCreate() {
  SceneObject* root = sceneObject();
  while (root->parent() != nullptr) root = root->parent();
  sceneObject()->engine().MakePersistent(root);
}

}  // namespace tarnel::game
