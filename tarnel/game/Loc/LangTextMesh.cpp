/*
 * Looks `locID` up through Lang and writes the result into the referenced mesh.
 */
#include <tarnel/game/Loc/LangTextMesh.h>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/Loc/Lang.h>

namespace tarnel::game {

TARNEL_COMPONENT(LangTextMesh, Component);
TARNEL_DESCRIBE(LangTextMesh, "Shows the localised text of `locID` in a text mesh.");
TARNEL_FIELDS(LangTextMesh, locID, textMesh);

void LangTextMesh::Apply() {
  // Checked before the lookup; the log line gives both the id and the object, so the unset
  // reference can be found in the scene.
  if (!textMesh) {
    Log::Warning("Loc", "LangTextMesh \"{}\" on {} has no text mesh set", ToUtf8(locID),
                 sceneObject()->name());
    return;
  }
  if (auto text = Lang::ShownText(locID)) textMesh->text = *text;
}

}  // namespace tarnel::game
