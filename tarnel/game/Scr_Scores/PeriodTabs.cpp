/*
 * Colours the tabs to match the menu's leaderboardState. OnFrame polls the menu and calls Select
 * only on a difference. Select repaints every tab that is set, so the previous mark needs no
 * separate clearing.
 */
#include <tarnel/game/Scr_Scores/PeriodTabs.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Menu2D.h>

namespace tarnel::game {

TARNEL_COMPONENT(PeriodTabs, Component);
TARNEL_DESCRIBE(PeriodTabs,
                "Marks the score board's period tab (today, 30 days, all time) that is shown.");
TARNEL_FIELDS(PeriodTabs, tabs, selectedColor, selectedText, normalColor, normalText);
TARNEL_OPERATIONS(PeriodTabs, Select);

void PeriodTabs::Select(int32_t state) {
  // State n marks tabs[n - 1]: with three tabs, 2 marks index 1, while -1 or 4 becomes 0 and marks
  // none.
  if (state < 0 || state > static_cast<int32_t>(tabs.size())) state = 0;
  m_selected = state;
  for (size_t i = 0; i < tabs.size(); ++i) {
    Image* tab = tabs[i].get();
    if (!tab) continue;
    const bool on = static_cast<int32_t>(i) + 1 == state;
    tab->color = on ? selectedColor : normalColor;
    if (auto* label = tab->sceneObject()->FirstInTree<Text>(TreeSearch::WithInactive))
      label->color = on ? selectedText : normalText;
  }
}

void PeriodTabs::OnFrame() {
  const Menu2D* menu = Menu2D::Instance.get();
  const int32_t state = menu ? menu->leaderboardState : 0;
  // m_selected starts at -1, so even state 0 is painted once.
  if (state != m_selected) Select(state);
}

}  // namespace tarnel::game
