/*
 * Checks when and how a fitter sets the width of a label. The fitter works after the components'
 * OnFrame, so code there reads the width left by the frame before. The fixture's rectangle starts
 * 10 units wide, which makes a width of 10 the sign that no fitting has happened yet.
 */
#include <tarnel/engine/ui/ContentSizeFitter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/ui/Text.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

// Sets a label's text in one frame's OnFrame and records the label's width in every OnFrame.
class WidthProbe : public Component {
 public:
  Text* label = nullptr;
  uint64_t changeFrame = 0;
  std::u16string newText;
  std::vector<float> widths;

 protected:
  void OnFrame() override {
    // The text changes before the width is recorded, so the entry for this frame shows that the
    // rectangle does not follow at once.
    if (sceneObject()->engine().time().frameCount == changeFrame) label->text = newText;
    widths.push_back(label->rectTransform()->rect().width);
  }
};

struct Fitter : test::UiScene {
  Text* label = nullptr;
  ContentSizeFitter* fitter = nullptr;

  Fitter() {
    RectTransform* rt = AddRect(canvasObject, "label", {0, 0}, {10, 40});
    label = rt->sceneObject()->AddComponent<Text>();
    label->fontSize = 30;
    label->text = u"AB";
    fitter = rt->sceneObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  }
};

TEST_F(Fitter, TheNewWidthIsVisibleToCodeInTheNextFrame) {
  auto* probe = engine.CreateSceneObject("probe")->AddComponent<WidthProbe>();
  probe->label = label;
  probe->changeFrame = 3;
  probe->newText = u"ABABABAB";
  // The first step is frame 1, so the change in frame 3 falls on widths[2] and shows in widths[3].
  host.StepFrames(4);
  ASSERT_EQ(probe->widths.size(), 4u);
  EXPECT_EQ(probe->widths[0], 10) << "the first layout happens at the end of the first frame";
  const float shortWidth = probe->widths[1];
  EXPECT_GT(shortWidth, 10);
  EXPECT_EQ(probe->widths[2], shortWidth) << "the frame that changed the text reads the old width";
  // The new text is the old pair four times over, so nearly four times as wide; 3.5 leaves some
  // slack.
  EXPECT_GT(probe->widths[3], 3.5f * shortWidth);
  EXPECT_FLOAT_EQ(probe->widths[3], label->preferredWidth());
}

TEST_F(Fitter, MinSizeCollapsesATextAndUnconstrainedLeavesTheSize) {
  host.Step();
  EXPECT_GT(label->rectTransform()->rect().width, 10);
  fitter->horizontalFit = ContentSizeFitter::FitMode::MinSize;
  host.Step();
  EXPECT_EQ(label->rectTransform()->rect().width, 0);
  fitter->horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
  // With the fitter unconstrained, a width set by hand survives the next step. The height stays 40
  // because the tests set only the horizontal fit.
  label->rectTransform()->SetSizeDelta({77, 40});
  host.Step();
  EXPECT_EQ(label->rectTransform()->rect().width, 77);
  EXPECT_EQ(label->rectTransform()->rect().height, 40);
}

TEST_F(Fitter, PreferredWidthIsTheWidestLineInCanvasUnitsAtAnyScreenSize) {
  label->text = u"WIDE LINE\nshort";
  const float atScale1 = label->preferredWidth();
  label->text = u"WIDE LINE";
  EXPECT_FLOAT_EQ(label->preferredWidth(), atScale1);
  // The canvas scale becomes 1440 / 720 = 2. A width in pixels would double, while one in canvas
  // units stays within 5%.
  engine.SetScreenSize(1440, 2560);
  host.Step();
  EXPECT_NEAR(label->preferredWidth(), atScale1, atScale1 * 0.05f);
}

TEST_F(Fitter, TheWidthIsThatOfTheShapedText) {
  // Joined Arabic is narrower than its letters alone, and a mark adds nothing.
  const std::u16string word = u"سلام";
  float letters = 0;
  for (char16_t letter : word) {
    // Measured one at a time, the letters cannot join, so the sum is that of their separate forms.
    // The preferred width follows the text without a step.
    label->text = std::u16string(1, letter);
    letters += label->preferredWidth();
  }
  label->text = word;
  host.Step();
  const float width = label->rectTransform()->rect().width;
  EXPECT_FLOAT_EQ(width, label->preferredWidth());
  EXPECT_LT(width, 0.85f * letters);
  // The same word with a vowel mark after its first letter: five code units instead of four, yet
  // the same width.
  label->text = u"سَلام";
  host.Step();
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, width);
}

}  // namespace
}  // namespace tarnel
