/*
 * Checks two kinds of highlighting on the scores screen: the tab of the chosen period and the
 * player's own row. PeriodTabs reads Menu2D's leaderboardState each frame and colours the matching
 * tab and its label, with 0 meaning that no tab is marked. LeaderBoardItem recolours a row through
 * MarkOwn and has to remember the scene's colours to undo it. The tests compare the colours that
 * result, not only the reported state.
 */
#include <gtest/gtest.h>

#include <vector>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Scr_Scores/LeaderBoardItem.h>
#include <tarnel/game/Scr_Scores/PeriodTabs.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

namespace {

using namespace tarnel::game;

class PeriodTabsTest : public keyboard_test::HostScene {
 protected:
  PeriodTabsTest() {
    tarnel::SceneObject* root = engine.CreateSceneObject("Tabs");
    tabs = root->AddComponent<PeriodTabs>();
    for (const char* name : {"Today", "Month", "AllTime"}) {
      tarnel::SceneObject* tab = root->CreateChild(name);
      // The order of the names sets the index: state 1 marks tabs[0], state 2 tabs[1] and state 3
      // tabs[2].
      tabs->tabs.push_back(tab->AddComponent<tarnel::Image>());
      labels.push_back(tab->CreateChild("Label")->AddComponent<tarnel::Text>());
    }
    Menu2D::IsChecked = true;
    menu = engine.CreateSceneObject("Menu")->AddComponent<Menu2D>();
  }

  // Which tabs show the selected look, in order.
  std::vector<bool> Marked() const {
    std::vector<bool> marked;
    for (size_t i = 0; i < 3; ++i) {
      // A tab counts as marked by its background colour, and the label must agree with it, so a
      // tab that is only half recoloured fails here.
      const bool on = tabs->tabs[i]->color == tabs->selectedColor;
      EXPECT_EQ(labels[i]->color, on ? tabs->selectedText : tabs->normalText);
      marked.push_back(on);
    }
    return marked;
  }

  online_test::Saved<bool> m_checked{Menu2D::IsChecked};
  PeriodTabs* tabs = nullptr;
  Menu2D* menu = nullptr;
  std::vector<tarnel::Text*> labels;
};

TEST_F(PeriodTabsTest, TheTabOfThePeriodShownIsTheOneMarked) {
  struct Case {
    int32_t state;
    std::vector<bool> marked;
  };
  // The cases run on the same objects one after the other, so each also checks that the previous
  // mark was removed. The closing 0 checks the way back from a marked tab to none.
  for (const Case& c : {Case{0, {false, false, false}}, Case{1, {true, false, false}},
                        Case{2, {false, true, false}}, Case{3, {false, false, true}},
                        Case{0, {false, false, false}}}) {
    menu->leaderboardState = c.state;
    host.Step();
    EXPECT_EQ(tabs->selected(), c.state);
    EXPECT_EQ(Marked(), c.marked) << "state " << c.state;
  }
}

TEST_F(PeriodTabsTest, AnUnknownPeriodMarksNoTab) {
  // Select is called directly and no frame follows, so the menu's state cannot overwrite the
  // result. The value 7 has no tab and is stored as 0.
  tabs->Select(7);
  EXPECT_EQ(tabs->selected(), 0);
  EXPECT_EQ(Marked(), (std::vector<bool>{false, false, false}));
}

using LeaderBoardItemTest = keyboard_test::HostScene;

TEST_F(LeaderBoardItemTest, TheOwnRowIsMarkedAndUnmarkedBackToItsSceneColours) {
  tarnel::SceneObject* row = engine.CreateSceneObject("Row");
  // The image sits on the row itself and is not assigned to the item, unlike Name and Score;
  // MarkOwn recolours it all the same.
  auto* background = row->AddComponent<tarnel::Image>();
  background->color = {0.2f, 0.24f, 0.38f, 1};
  auto* item = row->AddComponent<LeaderBoardItem>();
  item->Name = row->CreateChild("Name")->AddComponent<tarnel::Text>();
  item->Score = row->CreateChild("Score")->AddComponent<tarnel::Text>();
  item->Name->color = {1, 1, 1, 1};
  item->Score->color = {0.95f, 0.75f, 0.2f, 1};
  item->MarkOwn(true);
  EXPECT_TRUE(item->isOwn());
  EXPECT_EQ(background->color, item->ownColor);
  EXPECT_EQ(item->Name->color, item->ownText);
  EXPECT_EQ(item->Score->color, item->ownText);
  item->MarkOwn(true);  // twice keeps the scene's colours to go back to
  // Marks are not counted: one call with false undoes both calls with true. If the second mark had
  // saved the colours anew, the own-row colours would come back here.
  item->MarkOwn(false);
  EXPECT_EQ(background->color, (tarnel::Color{0.2f, 0.24f, 0.38f, 1}));
  EXPECT_EQ(item->Name->color, (tarnel::Color{1, 1, 1, 1}));
  EXPECT_EQ(item->Score->color, (tarnel::Color{0.95f, 0.75f, 0.2f, 1}));
}

}  // namespace
