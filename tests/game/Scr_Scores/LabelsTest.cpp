/*
 * Exercises the text labels and the caret that refresh themselves frame by frame from shared game
 * state. The name label takes the stored player name at its start and from then on follows
 * Keyboard::keyboardString, which it may also shorten to keep the label within its maximum width.
 * The score label formats VelGlobals::bestScore, and the caret changes the alpha of its image with
 * game time. Widths are laid out at the end of a frame, so a label reacts to the width of the
 * frame before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/ContentSizeFitter.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>
#include <tarnel/game/Scr_Scores/NameLabelUpdater.h>
#include <tarnel/game/Scr_Scores/ScoreLabelUpdater.h>
#include <tarnel/game/Scr_Scores/TextCaret.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using online_test::Saved;
using tarnel::ContentSizeFitter;

namespace {

using namespace tarnel::game;

class LabelsTest : public keyboard_test::HostScene {
 protected:
  LabelsTest() {
    canvas = engine.CreateSceneObject("Canvas");
    canvas->AddComponent<tarnel::Canvas>();
  }

  // The name label of the name confirmation panel: a text that its fitter sizes.
  NameLabelUpdater* NameLabel(bool updateKeyboard) {
    tarnel::SceneObject* object = canvas->CreateChild("Name");
    rect = object->AddComponent<tarnel::RectTransform>();
    label = object->AddComponent<tarnel::Text>();
    label->fontSize = 40;
    // Without wrapping, the preferred width grows with the text, and that width is what the
    // updater trims against.
    label->horizontalOverflow = tarnel::Text::HorizontalWrapMode::Overflow;
    fitter = object->AddComponent<ContentSizeFitter>();
    auto* updater = object->AddComponent<NameLabelUpdater>();
    // Has to be set before the caller steps the host, as the tests expect the first frame to act
    // on it.
    updater->updateKeyboard = updateKeyboard;
    return updater;
  }

  Saved<std::u16string> m_buffer{Keyboard::keyboardString};
  Saved<std::u16string> m_name{VelGlobals::playerName};
  Saved<int32_t> m_best{VelGlobals::bestScore};
  tarnel::SceneObject* canvas = nullptr;
  tarnel::RectTransform* rect = nullptr;
  tarnel::Text* label = nullptr;
  ContentSizeFitter* fitter = nullptr;
};

TEST_F(LabelsTest, AtStartTheLabelAndTheBufferHoldTheStoredName) {
  VelGlobals::playerName = u"Jos\u00E9";
  // The buffer is given a different text to show that the stored name replaces it at the start.
  // Afterwards the direction is from buffer to label, as the step with Ana shows.
  Keyboard::keyboardString = u"other";
  NameLabel(true);
  host.Step();
  EXPECT_EQ(label->text, u"Jos\u00E9");
  EXPECT_EQ(Keyboard::keyboardString, u"Jos\u00E9");

  Keyboard::keyboardString = u"Ana";
  host.Step();
  EXPECT_EQ(label->text, u"Ana");
}

TEST_F(LabelsTest, AnOverlongNameLosesOneCodeUnitPerFrameUntilItFits) {
  VelGlobals::playerName = u"W";
  NameLabel(true);
  host.Step();
  Keyboard::keyboardString = u"WWWWWWWWWWWWWWW";
  host.Step();  // shown; the fitter lays out the width at the end of this frame
  ASSERT_GT(rect->rect().width, 350);
  std::vector<size_t> lengths;
  for (int frame = 0; frame < 20; ++frame) {
    host.Step();
    lengths.push_back(Keyboard::keyboardString.size());
  }
  // 15, 14, 13, ... one a frame, then still once the label fits.
  EXPECT_EQ(lengths.front(), 14u);
  // Finds the first frame in which the length did not drop by one. For lengths 14, 13, 12, 12 the
  // loop ends with stop at 3, and lengths[stop - 1], 12, is the settled length.
  size_t stop = 1;
  while (stop < lengths.size() && lengths[stop] + 1 == lengths[stop - 1]) ++stop;
  // Reaching the end of the list would mean the name was still being shortened in the last of the
  // 20 frames.
  ASSERT_LT(stop, lengths.size());
  for (size_t i = stop; i < lengths.size(); ++i) EXPECT_EQ(lengths[i], lengths[stop - 1]);
  EXPECT_LE(rect->rect().width, NameLabelUpdater::kMaxWidth);
  EXPECT_EQ(label->text, Keyboard::keyboardString);
  // One more code unit would not have fitted.
  label->text = Keyboard::keyboardString + u"W";
  EXPECT_GT(label->preferredWidth(), NameLabelUpdater::kMaxWidth);
}

TEST_F(LabelsTest, WithoutUpdateKeyboardTheLabelGrowsUntrimmed) {
  NameLabel(false);
  host.Step();
  Keyboard::keyboardString = u"WWWWWWWWWWWWWWW";
  host.StepFrames(5);
  // With the flag off the label still shows the buffer, but the buffer is never shortened, however
  // wide the label becomes.
  EXPECT_EQ(Keyboard::keyboardString, u"WWWWWWWWWWWWWWW");
  EXPECT_GT(rect->rect().width, 350);
}

TEST_F(LabelsTest, AnEmptyNameSwitchesTheFitterToMinimumSize) {
  NameLabel(true);
  host.Step();
  EXPECT_EQ(fitter->horizontalFit, ContentSizeFitter::FitMode::PreferredSize);
  // An empty buffer moves the fitter to MinSize, and the next character brings PreferredSize back,
  // each within one frame.
  Keyboard::keyboardString.clear();
  host.Step();
  EXPECT_EQ(fitter->horizontalFit, ContentSizeFitter::FitMode::MinSize);
  Keyboard::keyboardString = u"A";
  host.Step();
  EXPECT_EQ(fitter->horizontalFit, ContentSizeFitter::FitMode::PreferredSize);
}

TEST_F(LabelsTest, TheScoreLabelGroupsDigitsAndLeavesTheSceneTextForZero) {
  auto* text = canvas->CreateChild("Score")->AddComponent<tarnel::Text>();
  text->text = u"---";
  text->sceneObject()->AddComponent<ScoreLabelUpdater>();
  // A best score of 0 is not written, so the placeholder from the scene remains. Other values are
  // grouped in threes from the right: 1234567 becomes 1 234 567, and 999 has no separator.
  VelGlobals::bestScore = 0;
  host.StepFrames(2);
  EXPECT_EQ(text->text, u"---");
  VelGlobals::bestScore = 1234567;
  host.Step();
  EXPECT_EQ(text->text, u"1 234 567");
  VelGlobals::bestScore = 999;
  host.Step();
  EXPECT_EQ(text->text, u"999");
}

TEST_F(LabelsTest, TheCaretBlinksOnGameTime) {
  auto* image = canvas->CreateChild("Caret")->AddComponent<tarnel::Image>();
  image->color = {0.2f, 0.4f, 0.8f, 1};
  image->sceneObject()->AddComponent<TextCaret>();
  // Steps whole frames until game time reaches the given second, so calls need rising times. It
  // must not be asked for a later time while the time scale is 0, as the clock would never get
  // there; the paused part below uses RunFor instead.
  auto alphaAt = [&](float seconds) {
    while (tarnel::Time::time() < seconds) host.Step();
    return image->color.a;
  };
  // With 1/64 s frames: 0.109 s, 0.3125 s and 0.703 s.
  EXPECT_EQ(alphaAt(0.1f), 0.0f);
  EXPECT_EQ(alphaAt(0.3f), 0.6f);
  EXPECT_EQ(alphaAt(0.7f), 0.0f);
  // Blinking changes the alpha only; the colour set in the scene is kept.
  EXPECT_EQ(image->color.r, 0.2f);

  // Paused while shown: the caret stays shown.
  EXPECT_EQ(alphaAt(1.2f), 0.6f);
  tarnel::Time::SetTimeScale(0);
  host.RunFor(0.5);
  EXPECT_EQ(image->color.a, 0.6f);
}

}  // namespace
