#include <tarnel/game/Loc/LangGuiText.h>

#include <tarnel/engine/reflect/Reflect.h>

TARNEL_COMPONENT(LangGuiText, tarnel::Component);
TARNEL_FIELDS(LangGuiText, locID);
