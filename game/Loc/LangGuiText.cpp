/*
 * Registers the LangGuiText component with locID as its reflected field.
 */
#include "game/Loc/LangGuiText.h"

#include "engine/reflect/Reflect.h"

TARNEL_COMPONENT(LangGuiText, tarnel::Component);
TARNEL_FIELDS(LangGuiText, locID);
