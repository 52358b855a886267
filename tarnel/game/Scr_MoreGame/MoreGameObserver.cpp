/*
 * Passes its buttons to the loader held in MoreGameLoader::Instance and takes them out again when
 * it is removed.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameObserver.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/game/Scr_MoreGame/MoreGameLoader.h>

namespace tarnel::game {

TARNEL_COMPONENT(MoreGameObserver, Component);
TARNEL_DESCRIBE(MoreGameObserver, "Registers a screen's more-games buttons with the loader.");
TARNEL_FIELDS(MoreGameObserver, moreButtons);

void MoreGameObserver::OnStart() {
  MoreGameLoader* loader = MoreGameLoader::Instance.get();
  // The loader must have been created by now: its OnCreate sets Instance, and without it these
  // buttons are not registered later.
  if (!loader) return;
  for (const Ref<SceneObject>& button : moreButtons) loader->RegisterLisenter(button.get());
}

void MoreGameObserver::OnRemove() {
  MoreGameLoader* loader = MoreGameLoader::Instance.get();
  if (!loader) return;
  for (const Ref<SceneObject>& button : moreButtons) loader->UnRegisterLisenter(button.get());
}

}  // namespace tarnel::game
