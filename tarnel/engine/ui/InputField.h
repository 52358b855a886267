#pragma once

#include <string>

#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/ui/Control.h>
#include <tarnel/engine/ui/UiEvent.h>

namespace tarnel {

class Drawable;
class Text;

// A one-line text box. Its text is shown by `textComponent`; `placeholder` is enabled exactly
// while the text is empty. `characterLimit` (0: none) cuts longer texts to that many code
// units. SetText raises `onValueChanged` when the text changes; SetTextWithoutNotify does not.
// A click focuses the field (`isFocused`); typing into it comes from the game's own keyboard,
// which calls SetText.
class InputField : public Control {
 public:
  Ref<Text> textComponent;
  Ref<Drawable> placeholder;
  int characterLimit = 0;
  UiEvent<const std::u16string&> onValueChanged;

  const std::u16string& text() const { return m_text; }
  void SetText(std::u16string text);
  void SetTextWithoutNotify(std::u16string text);
  bool isFocused() const { return m_focused; }
  void DeactivateInputField() { m_focused = false; }

  void OnPointerClick() override;

 protected:
  void OnCreate() override;
  void OnDeactivate() override;

 private:
  bool Store(std::u16string text);
  void Show() const;
  std::u16string m_text;
  bool m_focused = false;
};

}  // namespace tarnel
