/*
 * Keeps a label and the keyboard's shared buffer showing the same name. OnStart loads both from
 * the stored player name; from then on OnFrame copies the buffer to the label, and the width limit
 * cuts the buffer itself. labelName remembers what was last shown, so an unchanged name is not
 * written again.
 */
#include <tarnel/game/Scr_Scores/NameLabelUpdater.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/ContentSizeFitter.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Scr_Keyboard/Keyboard.h>

namespace tarnel::game {

TARNEL_COMPONENT(NameLabelUpdater, Component);
TARNEL_DESCRIBE(NameLabelUpdater,
                "Shows the name typed on the on-screen keyboard, cut to fit 330 units.");
TARNEL_FIELDS(NameLabelUpdater, updateKeyboard);
TARNEL_OPERATIONS(NameLabelUpdater, RestoreName);

void NameLabelUpdater::OnStart() {
  txt = GetComponent<Text>();
  fitter = GetComponent<ContentSizeFitter>();
  if (!txt || !fitter)
    Log::Warning("Scores", "the name label needs a text and a content size fitter");
  RestoreName();
  rT = dynamic_cast<RectTransform*>(transform());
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
  // A reference, so pop_back below shortens the keyboard's own text and not a copy.
  std::u16string& buffer = Keyboard::keyboardString;
  if (buffer != labelName) Show(buffer);
  if (updateKeyboard && rT && rT->rect().width > kMaxWidth && !buffer.empty()) {
    // The width comes from an earlier layout and does not shrink within this call, so a loop here
    // would empty the buffer.
    buffer.pop_back();
    Show(buffer);
  }
  if (fitter && txt)
    fitter->horizontalFit = txt->text.empty() ? ContentSizeFitter::FitMode::MinSize
                                              : ContentSizeFitter::FitMode::PreferredSize;
}

}  // namespace tarnel::game
