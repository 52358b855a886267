/*
 * Pairs the rows placed in the scene with the loaded catalogue by index, so it has something to
 * show only after a MoreGameLoader has set GameList.
 */
#include <tarnel/game/Scr_MoreGame/GameInfoPage.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/game/Scr_MoreGame/GameInfoItemScript.h>
#include <tarnel/game/Scr_MoreGame/MoreGameLoader.h>

namespace tarnel::game {

TARNEL_COMPONENT(GameInfoPage, Component);
TARNEL_DESCRIBE(GameInfoPage, "The page that lists the maker's other games in its rows.");
TARNEL_FIELDS(GameInfoPage, m_Item, m_Parent, m_Items, items);
TARNEL_OPERATIONS(GameInfoPage, Fill);

void GameInfoPage::Fill() {
  if (!MoreGameLoader::GameList) return;
  const auto& games = *MoreGameLoader::GameList;
  for (size_t i = 0; i < m_Items.size(); ++i) {
    GameInfoItemScript* row = m_Items[i].get();
    if (!row) continue;
    // With 5 rows and 3 games, rows 3 and 4 are switched off; with 7 games, the last two get no
    // row.
    row->sceneObject()->SetActive(i < games.size());
    if (i < games.size()) row->Init(games[i]);
  }
}

}  // namespace tarnel::game
