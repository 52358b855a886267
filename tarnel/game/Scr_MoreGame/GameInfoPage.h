#pragma once

#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class SceneObject;
}  // namespace tarnel

namespace tarnel::game {

class GameInfoItemScript;

// The page that lists the maker's other games. Its rows are placed in scene data (m_Items);
// Fill gives them the games of MoreGameLoader::GameList in order and switches off the rows
// left over. Enabling and disabling the page do nothing by themselves.
class GameInfoPage : public Component {
 public:
  Ref<SceneObject> m_Item;
  // Where rows go (an object: scene files refer to objects, not to their transforms).
  Ref<SceneObject> m_Parent;
  std::vector<Ref<GameInfoItemScript>> m_Items;
  std::vector<Ref<SceneObject>> items;

  // Nothing while the catalogue is not loaded.
  void Fill();
};

}  // namespace tarnel::game
