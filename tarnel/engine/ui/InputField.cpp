/*
 * Keeps the text of an input field and mirrors it into the two objects that show it. Both setters
 * go through Store, which cuts, compares and saves the text and then calls Show; SetText raises
 * its event only after that, so listeners find the field already updated. Focus is a separate flag
 * that leaves the text alone.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/InputField.h>

#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/Text.h>

namespace tarnel {

bool InputField::Store(std::u16string text) {
  // The cut comes before the comparison: with a limit of 3 and "abc" stored, "abcd" counts as no
  // change and raises no event.
  if (characterLimit > 0 && text.size() > static_cast<size_t>(characterLimit))
    text.resize(static_cast<size_t>(characterLimit));
  if (text == m_text) return false;
  m_text = std::move(text);
  Show();
  return true;
}

void InputField::SetText(std::u16string text) {
  if (Store(std::move(text))) onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(std::u16string text) {
  Store(std::move(text));
}

void InputField::OnPointerClick() {
  if (IsInteractable()) m_focused = true;
}

void InputField::OnCreate() {
  Control::OnCreate();
  Show();
}

void InputField::OnDeactivate() {
  Control::OnDeactivate();
  m_focused = false;
}

void InputField::Show() const {
  if (Text* t = textComponent.get()) t->text = m_text;
  if (Drawable* p = placeholder.get()) p->SetEnabled(m_text.empty());
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(InputField, Control);
TARNEL_DESCRIBE(InputField,
                "A one-line text box shown by a Text, with a placeholder and a length limit.");
TARNEL_FIELDS(InputField, textComponent, placeholder, characterLimit);
TARNEL_PROPERTY(InputField, text, text, SetText);
TARNEL_OPERATIONS(InputField, SetText, SetTextWithoutNotify, DeactivateInputField);
}  // namespace tarnel
