#include "game/Loc/MaterialLoc.h"

#include "engine/core/Log.h"
#include "game/Loc/Export/GTXTStorageLoc.h"

void MaterialLoc::OnCreate() {
  if (!m_MeshRenderer) {
    tarnel::Log::Warning("Loc", "MaterialLoc on {} has no mesh renderer set",
                         sceneObject()->name());
    return;
  }
  m_MeshRenderer->material = GTXTStorageLoc::IsChinese() ? mat_cn : mat_en;
}
