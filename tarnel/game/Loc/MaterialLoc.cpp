/*
 * Picks one of two materials by whether the table language is Chinese and hands it to the
 * renderer.
 */
#include <tarnel/game/Loc/MaterialLoc.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>

namespace tarnel::game {

TARNEL_COMPONENT(MaterialLoc, Component);
TARNEL_DESCRIBE(MaterialLoc, "Gives a mesh renderer the material (font) for the chosen language.");
TARNEL_FIELDS(MaterialLoc, m_MeshRenderer, mat_en, mat_cn);

void MaterialLoc::Apply() {
  if (!m_MeshRenderer) {
    Log::Warning("Loc", "MaterialLoc on {} has no mesh renderer set", sceneObject()->name());
    return;
  }
  // Replaces the whole material, so changes made to the renderer's former one don't carry over.
  m_MeshRenderer->material = GTXTStorageLoc::IsChinese() ? mat_cn : mat_en;
}

}  // namespace tarnel::game
