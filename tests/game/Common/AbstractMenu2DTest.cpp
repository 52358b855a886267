/*
 * Steps a menu through its screen changes frame by frame and checks the values on the way: clicks
 * blocked for 0.3 s, the fade of the whole screen, the slide of its children, and the switch-off
 * at the end of a hide. The fixture builds one screen whose children differ in what makes them
 * slide or stay put. Level loading runs as a routine on the menu component. The conversion of
 * rectangles to screen pixels is tested apart from this, with a fresh engine for each case.
 */
#include <tarnel/game/Common/AbstractMenu2D.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/game/Common/Button2D.h>
#include <tarnel/game/Common/UiElement.h>
#include "tests/game/Common/WidgetScene.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

using tarnel::Vector2;
using EAncher = AbstractMenu2D::EAncher;

// The using-declaration gives the tests public access to LoadLevel.
class TestMenu : public AbstractMenu2D {
 public:
  using AbstractMenu2D::LoadLevel;
};

// A screen with an animated panel, a button label and a plain child, as the menus build them.
struct AbstractMenu2DTest : WidgetScene {
  // Each child stands for one case of the slide: the panel has its own element, the label is a
  // button, the plain child has neither, and the deep one has an element but sits a level too low.
  // The group on the screen carries the fade.
  AbstractMenu2DTest() {
    menu = engine.CreateSceneObject("menu")->AddComponent<TestMenu>();
    tarnel::RectTransform* screenRect = Rect("screen", {0, 0});
    screen = screenRect->sceneObject()->AddComponent<UiElement>();
    group = screenRect->sceneObject()->AddComponent<tarnel::CanvasGroup>();

    panel = Rect("panel", {0, 100}, screenRect->sceneObject());
    auto* panelElement = panel->sceneObject()->AddComponent<UiElement>();
    // The anchored position of this helper rectangle is the direction to slide in from. Only the
    // direction counts: (0, 1) here and (-50, 0) for the label both give an offset of 200 units.
    panelElement->vector = Rect("up", {0, 1}, screenRect->sceneObject());

    label = Rect("label", {0, 0}, screenRect->sceneObject());
    auto* button = label->sceneObject()->AddComponent<Button2D>();
    button->uiRect = label;
    button->vector = Rect("left", {-50, 0}, screenRect->sceneObject());

    plain = Rect("plain", {7, 7}, screenRect->sceneObject());
    deep = Rect("deep", {0, 0}, panel->sceneObject());
    deep->sceneObject()->AddComponent<UiElement>()->vector = panelElement->vector;
    // One frame is run so that the components have started before a test uses them.
    host.Step();
  }

  TestMenu* menu = nullptr;
  UiElement* screen = nullptr;
  tarnel::CanvasGroup* group = nullptr;
  tarnel::RectTransform* panel = nullptr;
  tarnel::RectTransform* label = nullptr;
  tarnel::RectTransform* plain = nullptr;
  tarnel::RectTransform* deep = nullptr;
};

TEST_F(AbstractMenu2DTest, RightAfterStartUpTheMenuIsNotClickableUntil300msHavePassed) {
  // The block ends strictly after 0.3 s, so a frame that falls exactly on 0.3 still counts as
  // blocked.
  while (Now() <= 0.3f) {
    EXPECT_FALSE(menu->IsClickable()) << Now();
    host.Step();
  }
  EXPECT_TRUE(menu->IsClickable());
}

TEST_F(AbstractMenu2DTest, EveryScreenChangeBlocksClicksForThreeTenthsOfASecond) {
  // Waits out the block that follows start-up, so that the next one can only come from the screen
  // change.
  host.RunFor(0.5);
  ASSERT_TRUE(menu->IsClickable());
  menu->ShowScreen(screen);
  // Taken before any frame is stepped, so the time below is measured from the change itself.
  const float changedAt = Now();
  EXPECT_FALSE(menu->IsClickable());
  host.RunFor(0.2);  // a second tap 0.2 s later
  EXPECT_FALSE(menu->IsClickable());
  while (Now() - changedAt <= 0.3f) host.Step();
  EXPECT_TRUE(menu->IsClickable()) << "a tap 0.31 s after the change is taken";

  menu->HideScreen(screen);
  EXPECT_FALSE(menu->IsClickable());
}

TEST_F(AbstractMenu2DTest, ShowScreenActivatesFadesInAndSlidesOnlyTheDirectChildren) {
  // Starts from a hidden screen, so that the check below shows the call itself switches it on.
  screen->sceneObject()->SetActive(false);
  menu->ShowScreen(screen);
  EXPECT_TRUE(screen->sceneObject()->ownActive());
  // The alpha drops to 0 within the call, before a frame is drawn, so the screen does not flash at
  // full strength.
  EXPECT_EQ(group->alpha, 0);
  host.Step();
  // The slide starts 200 units out, and the first frame covers a sixteenth of it, 12.5 units: the
  // panel goes from 300 to 287.5, the label from -200 to -187.5.
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 300 - 200 / 16.0f) << "panel slides in from above";
  EXPECT_FLOAT_EQ(label->anchoredPosition().x, -200 + 200 / 16.0f)
      << "label slides in from the left";
  EXPECT_EQ(plain->anchoredPosition(), (Vector2{7, 7}));
  EXPECT_EQ(deep->anchoredPosition(), (Vector2{0, 0})) << "grandchildren are not visited";
  // Enough further frames for the fade and the slide to reach their ends, where the panel is back
  // at its authored place.
  host.StepFrames(16);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{0, 100}));
}

TEST_F(AbstractMenu2DTest, HideScreenFadesOutResetsTheStateAndDeactivatesAfterAQuarterSecond) {
  // A state other than 0 is needed to see the reset.
  menu->SetMenuState(3);
  menu->HideScreen(screen);
  EXPECT_EQ(menu->menuState, 0);
  // Unlike showing, hiding changes no alpha within the call; the fade runs in the frames that
  // follow.
  EXPECT_EQ(group->alpha, 1);
  const float start = Now();
  // The screen has to stay active through the first frame past 0.25 s, when the fade is already
  // complete. The switch-off comes one frame later.
  while (Now() - start <= 0.25f) {
    host.Step();
    ASSERT_TRUE(screen->sceneObject()->ownActive());
  }
  EXPECT_EQ(group->alpha, 0);
  host.Step();
  EXPECT_FALSE(screen->sceneObject()->ownActive());
  // The panel has slid out to 100 + 200 = 300 and is left there; showing the screen brings it back
  // to 100.
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{0, 300}));
}

TEST_F(AbstractMenu2DTest, ShowingAgainDuringTheHideCancelsTheDeactivation) {
  menu->HideScreen(screen);
  // Stops partway through the quarter-second hide, with the alpha between its ends and the
  // switch-off still to come.
  host.RunFor(0.1);
  const float partly = group->alpha;
  EXPECT_GT(partly, 0);
  menu->ShowScreen(screen);
  EXPECT_EQ(group->alpha, 0) << "fades from 0 again";
  // A second is well past the moment the hide would have switched the screen off, so a leftover
  // from it would show by now.
  host.RunFor(1.0);
  EXPECT_TRUE(screen->sceneObject()->ownActive());
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{0, 100}));
}

TEST_F(AbstractMenu2DTest, NullScreensChangeNothing) {
  // The start-up block has to be over, or the check that a null screen starts no new block would
  // mean nothing. State 5 does the same for the reset that hiding performs.
  host.RunFor(0.5);
  menu->SetMenuState(5);
  menu->ShowScreen(nullptr);
  menu->HideScreen(nullptr);
  EXPECT_TRUE(menu->IsClickable());
  EXPECT_EQ(menu->menuState, 5);
}

TEST_F(AbstractMenu2DTest, QuitAsksTheHostToEndTheApplication) {
  menu->Quit();
  // The request is kept as a flag that can be read back, so the test process itself goes on.
  EXPECT_TRUE(engine.Service<tarnel::Application>().quitRequested());
}

TEST_F(AbstractMenu2DTest, LoadLevelLoadsByIndexOrNameAfterOneFrame) {
  // The order of registration gives the build indices: boot 0, menu 1, play 2.
  for (const char* name : {"boot", "menu", "play"})
    engine.RegisterScene(name, [](tarnel::Scene&) {});

  // With an empty name the index decides, so 2 loads "play".
  menu->StartRoutine(menu->LoadLevel("", 2));
  host.Step();  // the frame after it was started: the load is asked for
  EXPECT_TRUE(engine.sceneLoadPending());
  host.Step();  // and has replaced the scene before anything of that frame ran
  EXPECT_EQ(engine.activeScene().buildIndex(), 2);

  // The load has replaced the scene the first menu belonged to, so a new component runs the second
  // routine. Here the name wins over the index: index 0 would be "boot".
  auto* keeper = engine.CreateSceneObject("keeper")->AddComponent<TestMenu>();
  keeper->StartRoutine(keeper->LoadLevel("menu", 0));
  host.StepFrames(2);
  EXPECT_EQ(engine.activeScene().name(), "menu");
}

// One conversion with its expected pixels. The expected rectangle is measured from the bottom left
// of the screen with y going up, and x and y are its lower left corner, not its centre.
struct AreaCase {
  const char* name;
  int screenWidth, screenHeight;
  Vector2 anchored, size;
  EAncher ancher;
  bool landscape, includeEdge;
  tarnel::Rect expected;
};

struct CalScreenArea : ::testing::TestWithParam<AreaCase> {};

TEST_P(CalScreenArea, ConvertsTheCentredRectangleToScreenPixels) {
  const AreaCase& c = GetParam();
  const tarnel::test::TempDir temp("tarnel-area");
  // The screen size is fixed when the host is made, so each case makes its own. The folder is
  // declared first and so outlives it.
  tarnel::HeadlessHost host(tarnel::EngineOptions{
      .dataFolder = temp.Path(), .screenWidth = c.screenWidth, .screenHeight = c.screenHeight});
  auto* rect = host.engine().CreateSceneObject("btn")->AddComponent<tarnel::RectTransform>();
  rect->SetAnchoredPosition(c.anchored);
  rect->SetSizeDelta(c.size);
  // The rectangle has no canvas above it: the scale comes from the screen size and the landscape
  // flag.
  const tarnel::Rect r = AbstractMenu2D::CalScreenArea(*rect, c.ancher, c.landscape, c.includeEdge);
  EXPECT_FLOAT_EQ(r.x, c.expected.x);
  EXPECT_FLOAT_EQ(r.y, c.expected.y);
  EXPECT_FLOAT_EQ(r.width, c.expected.width);
  EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// In portrait the factor is the screen width / 720, so 1080 gives 1.5. TopLeftPortrait: the centre
// is at x = 60 * 1.5 = 90 and y = 1920 - 40 * 1.5 = 1860; taking off half of 150 x 75 gives (15,
// 1822.5). Including the edge stretches the area to the nearby screen sides: x goes to 0 and the
// width to 150 + 15 = 165, the height to 1920 - 1822.5 = 97.5. A centred rectangle touches no side
// and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Corners, CalScreenArea,
    ::testing::Values(AreaCase{"TopLeftPortrait",
                               1080,
                               1920,
                               {60, -40},
                               {100, 50},
                               EAncher::TopLeft,
                               false,
                               false,
                               {15, 1822.5f, 150, 75}},
                      AreaCase{"TopLeftPortraitWithEdge",
                               1080,
                               1920,
                               {60, -40},
                               {100, 50},
                               EAncher::TopLeft,
                               false,
                               true,
                               {0, 1822.5f, 165, 97.5f}},
                      AreaCase{"CenterPortrait",
                               720,
                               1280,
                               {0, 0},
                               {200, 100},
                               EAncher::Center,
                               false,
                               false,
                               {260, 590, 200, 100}},
                      AreaCase{"CenterPortraitWithEdge",
                               720,
                               1280,
                               {0, 0},
                               {200, 100},
                               EAncher::Center,
                               false,
                               true,
                               {260, 590, 200, 100}},
                      AreaCase{"BottomLeft",
                               720,
                               1280,
                               {10, 20},
                               {20, 40},
                               EAncher::BottomLeft,
                               false,
                               false,
                               {0, 0, 20, 40}},
                      AreaCase{"BottomRight",
                               720,
                               1280,
                               {-10, 20},
                               {20, 40},
                               EAncher::BottomRight,
                               false,
                               false,
                               {700, 0, 20, 40}},
                      AreaCase{"TopRight",
                               720,
                               1280,
                               {-10, -20},
                               {20, 40},
                               EAncher::TopRight,
                               false,
                               false,
                               {700, 1240, 20, 40}},
                      // Landscape: 1920 / 1280 = 1.5; the height never enters the factor.
                      AreaCase{"BottomLeftLandscape",
                               1920,
                               1080,
                               {100, 100},
                               {100, 100},
                               EAncher::BottomLeft,
                               true,
                               false,
                               {75, 75, 150, 150}},
                      AreaCase{"UnknownAnchorAsCenter",
                               720,
                               1280,
                               {50, 50},
                               {20, 20},
                               static_cast<EAncher>(9),
                               false,
                               false,
                               {40, 40, 20, 20}}),
    tarnel::test::NamedBy(&AreaCase::name));

}  // namespace
}  // namespace widgets_test
