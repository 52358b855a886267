#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class SceneObject;
}

namespace tarnel::game {

// The language screen. `list` holds one button per language, each named by its table name
// ("en", "zh_tw", "jp", ...) and labelled in its own script, so that a player who cannot read
// the language shown finds their own. The buttons call Choose with their name; the button of
// the language in use is marked: its Image takes `selectedColor` and its label (the first Text
// under it) `selectedText`, the others `normalColor` and `normalText`. Marked again whenever
// the screen is switched on.
class LanguageMenu : public Component {
 public:
  Ref<SceneObject> list;
  Color selectedColor{0.95f, 0.75f, 0.2f, 1};
  Color selectedText{0.1f, 0.1f, 0.15f, 1};
  Color normalColor{0.2f, 0.24f, 0.38f, 1};
  Color normalText{0.9f, 0.92f, 1, 1};

  // Uses the language `name` from now on (LanguageChoice::Choose) and marks its button.
  void Choose(std::u16string name);
  // Marks the button of the language in use.
  void Mark();

 protected:
  void OnActivate() override { Mark(); }
};

}  // namespace tarnel::game
