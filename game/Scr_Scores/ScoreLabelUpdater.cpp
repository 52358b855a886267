#include "game/Scr_Scores/ScoreLabelUpdater.h"

#include "engine/reflect/Reflect.h"

#include <string>

#include "engine/core/Text.h"
#include "engine/ui/Text.h"
#include "game/Common/Sys.h"
#include "game/Common/VelGlobals.h"

TARNEL_COMPONENT(ScoreLabelUpdater, tarnel::Component);

void ScoreLabelUpdater::OnFrame() {
  if (labelScore == VelGlobals::bestScore) return;
  auto* label = GetComponent<tarnel::Text>();
  if (!label) return;
  label->text = Sys::NormalizeTextScore(tarnel::ToUtf16(std::to_string(VelGlobals::bestScore)));
  labelScore = VelGlobals::bestScore;
}
