#include "game/Scr_Scores/NameLabelUpdater.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Common/VelGlobals.h"
#include "game/Scr_Keyboard/Keyboard.h"

TARNEL_COMPONENT(NameLabelUpdater, tarnel::Component);
TARNEL_FIELDS(NameLabelUpdater, updateKeyboard);
TARNEL_OPERATIONS(NameLabelUpdater, RestoreName);

void NameLabelUpdater::OnStart() {
  txt = GetComponent<tarnel::Text>();
  fitter = GetComponent<tarnel::ContentSizeFitter>();
  if (!txt || !fitter)
    tarnel::Log::Warning("Scores", "the name label needs a text and a content size fitter");
  RestoreName();
  rT = dynamic_cast<tarnel::RectTransform*>(transform());
}

void NameLabelUpdater::RestoreName() {
  Keyboard::keyboardString = VelGlobals::playerName;
  Show(VelGlobals::playerName);
}

void NameLabelUpdater::Show(const std::u16string& name) {
  labelName = name;
  if (txt) txt->text = name;
}

void NameLabelUpdater::OnFrame() {
  std::u16string& buffer = Keyboard::keyboardString;
  if (buffer != labelName) Show(buffer);
  if (updateKeyboard && rT && rT->rect().width > kMaxWidth && !buffer.empty()) {
    buffer.pop_back();
    Show(buffer);
  }
  if (fitter && txt)
    fitter->horizontalFit = txt->text.empty() ? tarnel::ContentSizeFitter::FitMode::MinSize
                                              : tarnel::ContentSizeFitter::FitMode::PreferredSize;
}
