#pragma once

#include <optional>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/Text.h>

namespace tarnel::game {

// One row of the score board: its name and score cells, set in scene data. The score board
// download and clearing write their texts. A row that holds the player's own rank is marked
// (MarkOwn): its background (the Image on the row) takes `ownColor` and both cells `ownText`,
// and unmarking puts back the colours the scene gave them.
class LeaderBoardItem : public Component {
 public:
  Ref<Text> Name;
  Ref<Text> Score;
  Color ownColor{0.62f, 0.45f, 0.08f, 1};
  Color ownText{1, 0.93f, 0.6f, 1};

  void MarkOwn(bool own);
  bool isOwn() const { return m_own; }

 private:
  bool m_own = false;
  std::optional<Color> m_background;
  std::optional<Color> m_name;
  std::optional<Color> m_score;
};

}  // namespace tarnel::game
