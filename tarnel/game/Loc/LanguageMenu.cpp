/*
 * Passes a button's language name to LanguageChoice and colours the buttons to show the result.
 * The names of the children of `list` are the link between button and language.
 */
#include <tarnel/game/Loc/LanguageMenu.h>

#include <string_view>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/LanguageChoice.h>

namespace tarnel::game {

TARNEL_COMPONENT(LanguageMenu, Component);
TARNEL_DESCRIBE(LanguageMenu,
                "The language screen: one button per language; the one in use is marked.");
TARNEL_FIELDS(LanguageMenu, list, selectedColor, selectedText, normalColor, normalText);
TARNEL_OPERATIONS(LanguageMenu, Choose, Mark);

void LanguageMenu::Choose(std::u16string name) {
  LanguageChoice::Choose(sceneObject()->engine(), ToUtf8(name));
  // Marks from the language really in use, not from `name`, so after a failed choice the former
  // button stays marked.
  Mark();
}

void LanguageMenu::Mark() {
  if (!list) return;
  const std::string_view inUse = GTXTStorageLoc::LanguageName(GTXTStorageLoc::GetLanguage());
  for (int i = 0; i < list->childCount(); ++i) {
    SceneObject* button = list->GetChild(i);
    // The match is exact: with "zh_tw" in use, a button named "zh" gets the normal colours.
    const bool on = button->name() == inUse;
    if (auto* image = button->GetComponent<Image>())
      image->color = on ? selectedColor : normalColor;
    // Inactive labels are searched too, so a hidden one already has the right colour when it is
    // shown.
    if (auto* label = button->FirstInTree<Text>(TreeSearch::WithInactive))
      label->color = on ? selectedText : normalText;
  }
}

}  // namespace tarnel::game
