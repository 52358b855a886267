#pragma once

#include <cstdint>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class Image;
}

namespace tarnel::game {

// The score board's period tabs, marked so that the player sees which period the board shows:
// `tabs` are the tab backgrounds in period order (today, last 30 days, all time, the menu's
// leaderboardState 1 to 3). The selected tab takes `selectedColor` with its label (the first
// Text under the tab) in `selectedText`; the others `normalColor` and `normalText`. Every
// frame it follows the live menu's leaderboardState; with no period yet no tab is selected.
class PeriodTabs : public Component {
 public:
  std::vector<Ref<Image>> tabs;
  Color selectedColor{0.95f, 0.75f, 0.2f, 1};
  Color selectedText{0.1f, 0.1f, 0.15f, 1};
  Color normalColor{0.2f, 0.24f, 0.38f, 1};
  Color normalText{0.8f, 0.83f, 0.95f, 1};

  // Marks the tab of `state` (1 to 3) and unmarks the others.
  void Select(int32_t state);
  // The marked state: 0 for none, -1 before the first frame.
  int32_t selected() const { return m_selected; }

 protected:
  void OnFrame() override;

 private:
  int32_t m_selected = -1;
};

}  // namespace tarnel::game
