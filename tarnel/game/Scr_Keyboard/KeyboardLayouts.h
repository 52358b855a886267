#pragma once

#include <string>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class SceneObject;
}

namespace tarnel::game {

class Keyboard;
struct KeyLayout;

// Gives the on-screen keyboard on the same object a key layout for every language the game
// ships (KeyLayouts): at creation it builds one key container per layout inside the keyboard's
// key container from the scene, each named after its layout ("Keys/Cyrillic/ж"), shows the
// layout of the game's language and points the keyboard at it. The key marked with the next
// layout's title switches to it; shift is let go first, so that no layout keeps capitals.
// In Chinese, which has no layout of its own, the space bar of the Latin layout shown first says
// that Chinese is typed on the computer's keyboard (the text table's "key_desktop_hint").
// The layouts follow a change of language: the keyboard shown after one is built again for the
// new language, so that it opens in that language's layout.
class KeyboardLayouts : public Component {
 public:
  // The next layout of the cycle (the game's language's own first, then Latin, then the rest).
  void NextLayout();
  // The name of the layout shown; empty before creation or without a keyboard.
  std::string shownLayout() const;

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  // Builds the layouts of the game's language, replacing any built before.
  void Build();
  SceneObject* BuildLayout(SceneObject* parent, const KeyLayout& layout, const KeyLayout& next,
                           const std::u16string& spaceHint);

  Ref<Keyboard> m_keyboard;
  Ref<SceneObject> m_keys;  // the scene's key container, which holds the layouts
  std::vector<const KeyLayout*> m_cycle;
  std::vector<Ref<SceneObject>> m_containers;
  size_t m_shown = 0;
  // The language the layouts were built for.
  std::string m_language;
};

}  // namespace tarnel::game
