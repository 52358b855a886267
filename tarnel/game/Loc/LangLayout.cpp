/*
 * Sets the direction of the Canvas beside the component from the language in use.
 */
#include <tarnel/game/Loc/LangLayout.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>

namespace tarnel::game {

TARNEL_COMPONENT(LangLayout, Component);
TARNEL_DESCRIBE(LangLayout,
                "Lays the Canvas on its object out right to left in a right-to-left language.");

bool LangLayout::RightToLeft() {
  // Tested first because the mirrored texts are made from the English table, so the check for
  // Arabic can't be relied on to catch them.
  if (GTXTManager::GetInstance().pseudoLanguage() == PseudoLanguage::Mirrored) return true;
  return GTXTStorageLoc::GetLanguage() == GTXTStorageLoc::ELanguage::ar;
}

void LangLayout::Apply() {
  auto* canvas = GetComponent<Canvas>();
  if (!canvas) {
    Log::Warning("Loc", "LangLayout on '{}' needs a Canvas on its object", sceneObject()->name());
    return;
  }
  // Written in both cases, so a change from Arabic to English also clears the flag.
  canvas->rightToLeft = RightToLeft();
}

}  // namespace tarnel::game
