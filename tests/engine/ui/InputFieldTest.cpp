/*
 * Drives an input field from code and checks what its label shows, when its placeholder is enabled
 * and which texts its change listener hears, recorded in order in one list.
 */
#include <tarnel/engine/ui/InputField.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/ui/Text.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct Field : test::UiScene {
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::u16string> changes;

  Field() {
    RectTransform* rt = AddRect(canvasObject, "field", {0, 0}, {300, 60});
    shown =
        AddRect(rt->sceneObject(), "text", {0, 0}, {300, 60})->sceneObject()->AddComponent<Text>();
    placeholder =
        AddRect(rt->sceneObject(), "hint", {0, 0}, {300, 60})->sceneObject()->AddComponent<Text>();
    placeholder->text = u"Your name";
    field = rt->sceneObject()->AddComponent<InputField>();
    field->textComponent = shown;
    field->placeholder = placeholder;
    // Each notified text is appended, so a test sees missing and surplus notifications alike.
    field->onValueChanged.AddListener([this](const std::u16string& t) { changes.push_back(t); });
  }
};

TEST_F(Field, TextShowsInItsLabelAndThePlaceholderOnlyWhileEmpty) {
  EXPECT_TRUE(placeholder->enabled());
  field->SetText(u"Ann");
  EXPECT_EQ(shown->text, u"Ann");
  EXPECT_FALSE(placeholder->enabled());
  // Clearing without notifying still refreshes the placeholder, yet leaves no second entry in the
  // list.
  field->SetTextWithoutNotify(u"");
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_EQ(changes, (std::vector<std::u16string>{u"Ann"}));
}

TEST_F(Field, CharacterLimitCutsLongerTexts) {
  field->characterLimit = 3;
  // The limit counts from the start: seven characters cut to 3 leave the first three.
  field->SetText(u"Annabel");
  EXPECT_EQ(field->text(), u"Ann");
  field->SetText(u"Anna");  // cut to the same text: no change
  EXPECT_EQ(changes, (std::vector<std::u16string>{u"Ann"}));
}

}  // namespace
}  // namespace tarnel
