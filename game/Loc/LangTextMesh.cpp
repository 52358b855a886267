/*
 * Sets the referenced mesh's text once, at creation, from Lang::ShownText. When that gives
 * nothing, the mesh keeps the text it already had.
 */
#include "game/Loc/LangTextMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/reflect/Reflect.h"
#include "game/Loc/Lang.h"

TARNEL_COMPONENT(LangTextMesh, tarnel::Component);
TARNEL_FIELDS(LangTextMesh, locID, textMesh);

void LangTextMesh::OnCreate() {
  if (!textMesh) {
    tarnel::Log::Warning("Loc", "LangTextMesh \"{}\" on {} has no text mesh set",
                         tarnel::ToUtf8(locID), sceneObject()->name());
    return;
  }
  if (auto text = Lang::ShownText(locID)) textMesh->text = *text;
}
