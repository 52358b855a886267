/*
 * Drives a notice bubble through a headless host and checks when its text or icon appears, moves,
 * fades and is switched off. The fixture builds a bubble with one text child and three icon
 * children, all switched off, and each test then shows something and steps frames until the object
 * goes off. Times are measured from the moment of showing, with a tolerance of one step. The
 * bubble class keeps process-wide state (the first-bubble flag and the instance), so the flag is
 * cleared around each test.
 */
#include <tarnel/game/PluginsExt/BubbleInfoUGUI.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Text.h>
#include "tests/game/Common/WidgetScene.h"

// The process-wide "first bubble made" flag, cleared between the tests' engines. The class
// befriends this hook in its own namespace.
namespace tarnel::game {
struct BubbleInfoUGUITestAccess {
  static void Reset() { BubbleInfoUGUI::bInit = false; }
};
}  // namespace tarnel::game

namespace widgets_test {
namespace {

using namespace tarnel::game;

struct BubbleInfoUGUITest : WidgetScene {
  // The flag has to be clear before the component is added; otherwise this bubble would count as a
  // later one and remove itself. The final step gives it one frame before the test body runs.
  BubbleInfoUGUITest() {
    BubbleInfoUGUITestAccess::Reset();
    tarnel::SceneObject* root = engine.CreateSceneObject("bubble");
    bubble = root->AddComponent<BubbleInfoUGUI>();
    tarnel::SceneObject* textObject = root->CreateChild("text");
    text = textObject->AddComponent<tarnel::Text>();
    // Three different colour parts with zero alpha let a test see that showing a notice raises
    // alpha to 1 and leaves the tint as configured.
    text->color = {1, 0.5f, 0.25f, 0};
    bubble->m_Text = text;
    for (int i = 0; i < 3; ++i) {
      tarnel::SceneObject* icon = root->CreateChild("icon" + std::to_string(i));
      icon->AddComponent<tarnel::CanvasGroup>()->alpha = 0;
      icon->CreateChild("amount")->AddComponent<tarnel::Text>();
      icon->SetActive(false);
      icons.push_back(icon);
      bubble->m_TextAndIcons.emplace_back(icon);
    }
    textObject->SetActive(false);
    host.Step();
  }
  // Clears the flag again so that other tests in the same process do not inherit a bubble that is
  // gone.
  ~BubbleInfoUGUITest() override { BubbleInfoUGUITestAccess::Reset(); }

  tarnel::SceneObject* textObject() const { return text->sceneObject(); }
  // Steps while `object` is active; the real time at which it went off.
  float RunUntilOff(tarnel::SceneObject* object) {
    // The limit of 1000 steps keeps a notice that never goes off from hanging the run; the
    // caller's upper time bound then fails instead.
    for (int i = 0; i < 1000 && object->ownActive(); ++i) host.Step();
    return Now();
  }

  // A Ref: the tests load other scenes, and a bubble that did not survive one reads null.
  tarnel::Ref<BubbleInfoUGUI> bubble;
  tarnel::Text* text = nullptr;
  std::vector<tarnel::SceneObject*> icons;
};

// At 2.0 s the text has finished its rise to 80 and is fully transparent, yet its object stays
// active until 2.2 s. Had it gone off early, RunUntilOff would return at once and the lower bound
// would fail.
TEST_F(BubbleInfoUGUITest, ANoticeRisesFadesAndIsSwitchedOffInTheFirstFrameAt2Point2Seconds) {
  BubbleInfoUGUI::s_ShowText(u"The video is not ready!");
  const float shownAt = Now();
  EXPECT_TRUE(textObject()->ownActive());
  EXPECT_EQ(text->text, u"The video is not ready!");
  EXPECT_EQ(text->color, (tarnel::Color{1, 0.5f, 0.25f, 1}));
  host.RunFor(2.0);
  EXPECT_FLOAT_EQ(textObject()->transform()->localPosition.y, 80);
  EXPECT_FLOAT_EQ(text->color.a, 0);
  const float off = RunUntilOff(textObject());
  EXPECT_GE(off - shownAt, 2.2f);
  EXPECT_LT(off - shownAt, 2.2f + kStep);
}

// The first notice would have gone off 1.2 s after the second was shown. Requiring at least 2.2 s
// proves that its pending switch-off was cancelled.
TEST_F(BubbleInfoUGUITest, ASecondNoticeRestartsAtRestAndPostponesTheSwitchOff) {
  bubble->ShowText(u"first");
  host.RunFor(1.0);
  EXPECT_GT(textObject()->transform()->localPosition.y, 0);
  bubble->ShowText(u"second");
  const float secondAt = Now();
  EXPECT_EQ(textObject()->transform()->localPosition, (tarnel::Vector3{0, 0, 0}));
  EXPECT_EQ(text->color.a, 1);
  const float off = RunUntilOff(textObject());
  EXPECT_GE(off - secondAt, 2.2f);
  EXPECT_LT(off - secondAt, 2.2f + kStep);
}

// With a time scale of 0, game time stands still, so reaching 80 and going off on time shows that
// both run on real time.
TEST_F(BubbleInfoUGUITest, WhilePausedTheNoticeStillRisesAndGoesOffOnTime) {
  tarnel::Time::SetTimeScale(0);
  bubble->ShowText(u"paused");
  const float shownAt = Now();
  host.RunFor(2.0);
  EXPECT_FLOAT_EQ(textObject()->transform()->localPosition.y, 80);
  const float off = RunUntilOff(textObject());
  EXPECT_LT(off - shownAt, 2.2f + kStep);
}

// For amounts 0, 3, 5 the zero is passed over, icon 1 shows "+3", and the 5 is ignored because one
// icon has already been chosen. Icons go off after 2.05 s, not 2.2 s.
TEST_F(BubbleInfoUGUITest, ShowTextAndIconShowsOnlyTheFirstPositiveAmount) {
  const std::vector<int32_t> coins{0, 3, 5};
  bubble->ShowTextAndIcon(coins);
  const float shownAt = Now();
  EXPECT_FALSE(icons[0]->ownActive());
  EXPECT_TRUE(icons[1]->ownActive());
  EXPECT_FALSE(icons[2]->ownActive());
  EXPECT_EQ(icons[1]->FirstInTree<tarnel::Text>()->text, u"+3");
  EXPECT_EQ(icons[1]->GetComponent<tarnel::CanvasGroup>()->alpha, 1);
  const float off = RunUntilOff(icons[1]);
  EXPECT_GE(off - shownAt, 2.05f);
  EXPECT_LT(off - shownAt, 2.05f + kStep);
}

// The first call has an amount for each icon but none above zero; the second has one amount for
// three icons, which is logged and shows nothing.
TEST_F(BubbleInfoUGUITest, NoPositiveAmountOrTooFewAmountsShowNothing) {
  tarnel::LogCapture log;
  bubble->ShowTextAndIcon(std::vector<int32_t>{0, -2, 0});
  bubble->ShowTextAndIcon(std::vector<int32_t>{0});
  for (auto* icon : icons) EXPECT_FALSE(icon->ownActive());
  EXPECT_TRUE(log.Contains("1 amounts for 3 icons"));
}

TEST_F(BubbleInfoUGUITest, AnIconKeepsItsScheduleWhenATextNoticeFollows) {
  bubble->ShowTextAndIcon(std::vector<int32_t>{2, 0, 0});
  const float shownAt = Now();
  host.RunFor(1.0);
  bubble->ShowText(u"later");
  const float off = RunUntilOff(icons[0]);
  EXPECT_LT(off - shownAt, 2.05f + kStep) << "ShowText stops only the text's own switch-off";
}

TEST_F(BubbleInfoUGUITest, TheFirstBubbleIsKeptAcrossScenesAndLaterOnesRemoveThemselves) {
  EXPECT_EQ(BubbleInfoUGUI::Instance.get(), bubble.get());
  engine.RegisterScene("next", [](tarnel::Scene& scene) {
    scene.CreateSceneObject("bubble2")->AddComponent<BubbleInfoUGUI>();
  });
  engine.LoadSceneAsync(0);
  host.StepFrames(2);
  ASSERT_TRUE(bubble) << "the first bubble went with its scene";
  EXPECT_EQ(BubbleInfoUGUI::Instance.get(), bubble.get());
  EXPECT_EQ(engine.Find("bubble2"), nullptr);

  // Destroying the kept bubble empties Instance but leaves the first-bubble flag set, which is why
  // bubble3 is not adopted below.
  engine.Destroy(bubble->sceneObject());
  host.Step();
  EXPECT_FALSE(BubbleInfoUGUI::Instance);
  BubbleInfoUGUI::s_ShowText(u"nobody listens");  // does nothing
  engine.CreateSceneObject("bubble3")->AddComponent<BubbleInfoUGUI>();
  host.Step();
  EXPECT_FALSE(BubbleInfoUGUI::Instance) << "no later bubble replaces the first";
}

}  // namespace
}  // namespace widgets_test
