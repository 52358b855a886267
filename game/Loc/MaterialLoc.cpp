/*
 * Chooses the renderer's material once, at creation: mat_cn when GTXTStorageLoc::IsChinese()
 * holds, otherwise mat_en. This code does not follow a later language change.
 */
#include "game/Loc/MaterialLoc.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/Loc/Export/GTXTStorageLoc.h"

TARNEL_COMPONENT(MaterialLoc, tarnel::Component);
TARNEL_FIELDS(MaterialLoc, m_MeshRenderer, mat_en, mat_cn);

void MaterialLoc::OnCreate() {
  if (!m_MeshRenderer) {
    tarnel::Log::Warning("Loc", "MaterialLoc on {} has no mesh renderer set",
                         sceneObject()->name());
    return;
  }
  m_MeshRenderer->material = GTXTStorageLoc::IsChinese() ? mat_cn : mat_en;
}
