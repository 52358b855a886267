/*
 * Polls the best score each frame and rewrites the label only when it differs from the score last
 * written.
 */
#include <tarnel/game/Scr_Scores/ScoreLabelUpdater.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <string>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Sys.h>
#include <tarnel/game/Common/VelGlobals.h>

namespace tarnel::game {

TARNEL_COMPONENT(ScoreLabelUpdater, Component);
TARNEL_DESCRIBE(ScoreLabelUpdater,
                "Shows the player's best score with its digits grouped in threes.");

void ScoreLabelUpdater::OnFrame() {
  if (labelScore == VelGlobals::bestScore) return;
  auto* label = GetComponent<Text>();
  if (!label) return;
  label->text = Sys::NormalizeTextScore(ToUtf16(std::to_string(VelGlobals::bestScore)));
  // Recorded only after the text is written, so a frame without a Text component is tried again
  // later.
  labelScore = VelGlobals::bestScore;
}

}  // namespace tarnel::game
