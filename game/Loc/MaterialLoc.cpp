#include "game/Loc/MaterialLoc.h"

#include "engine/core/Log.h"
#include "game/Loc/Export/GTXTStorageLoc.h"

void MaterialLoc::Awake() {
  if (!m_MeshRenderer) {
    tarnel::Log::Warning("Loc", "MaterialLoc on {} has no mesh renderer set", gameObject()->name());
    return;
  }
  m_MeshRenderer->sharedMaterial = GTXTStorageLoc::IsChinese() ? mat_cn : mat_en;
}
