/*
 * Recolours one row as the player's own or back again, keeping each scene colour from just before
 * its first overwrite.
 */
#include <tarnel/game/Scr_Scores/LeaderBoardItem.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Image.h>

namespace tarnel::game {

TARNEL_COMPONENT(LeaderBoardItem, Component);
TARNEL_DESCRIBE(
    LeaderBoardItem,
    "One row of the score board: name and score cells; the player's own row is marked.");
TARNEL_FIELDS(LeaderBoardItem, Name, Score, ownColor, ownText);

void LeaderBoardItem::MarkOwn(bool own) {
  // m_own starts false, so the first call to get past here is a marking, and the colours saved
  // below are the scene's.
  if (own == m_own) return;
  m_own = own;
  if (auto* background = GetComponent<Image>()) {
    if (!m_background) m_background = background->color;
    background->color = own ? ownColor : *m_background;
  }
  if (Name) {
    if (!m_name) m_name = Name->color;
    Name->color = own ? ownText : *m_name;
  }
  if (Score) {
    if (!m_score) m_score = Score->color;
    Score->color = own ? ownText : *m_score;
  }
}

}  // namespace tarnel::game
