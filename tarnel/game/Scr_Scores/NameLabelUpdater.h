#pragma once

#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class ContentSizeFitter;
class RectTransform;
class Text;
}  // namespace tarnel

namespace tarnel::game {

// The label that shows the name being typed on the on-screen keyboard. It sits on an object
// with a Text and a ContentSizeFitter. At start it puts the stored player name into the label
// and the keyboard's buffer; then every frame it shows the buffer when it changed. With
// `updateKeyboard` set, a label laid out wider than 330 units loses the buffer's last code
// unit, one per frame, until it fits (the width is the one the fitter laid out at the end of
// the previous frame). The fitter fits the preferred width while there is text and the
// minimum width while there is none.
class NameLabelUpdater : public Component {
 public:
  static constexpr float kMaxWidth = 330;

  bool updateKeyboard = false;

  // The stored player name back into the buffer and the label.
  void RestoreName();

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Show(const std::u16string& name);

  Ref<ContentSizeFitter> fitter;
  std::u16string labelName;
  Ref<RectTransform> rT;
  Ref<Text> txt;
};

}  // namespace tarnel::game
