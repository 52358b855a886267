/*
 * Registers LangGuiText with reflection, so that its `locID` is known by name as a field.
 */
#include <tarnel/game/Loc/LangGuiText.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(LangGuiText, Component);
TARNEL_DESCRIBE(LangGuiText, "Marks a text with the id of its localised text; no behaviour.");
TARNEL_FIELDS(LangGuiText, locID);

}  // namespace tarnel::game
