#pragma once

#include <string>
#include <string_view>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Event.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/game/Native/AndroidDialogResult.h>

namespace tarnel {
class Button;
class Text;
}  // namespace tarnel

namespace tarnel::game {

// The in-scene dialogs that stand in for the device's native ones. Each lives, inactive, under
// the DialogManager; its class-wide Create stores the texts, shows it, rewires its buttons and
// returns it, so the caller can listen to ActionComplete. A button hides the dialog, then reports
// its result. Create clears the listeners of the previous showing, so an answer reaches only the
// caller that opened this one. Create returns null (with a log line) while there is no
// DialogManager or it has no dialog of that kind.
class AndroidDialogBase : public Component {
 public:
  std::u16string title;
  std::u16string message;
  Ref<Text> titleText;
  Ref<Text> messageText;

  Event<AndroidDialogResult> ActionComplete;

 protected:
  void Open();
  // Hides the dialog and reports `result`.
  void Answer(AndroidDialogResult result);
  static void Caption(const Ref<Text>& label, const std::u16string& text);
  void Wire(const Ref<Button>& button, AndroidDialogResult result);
};

class AndroidMessage : public AndroidDialogBase {
 public:
  std::u16string ok;
  Ref<Text> okText;
  Ref<Button> okButton;

  static AndroidMessage* Create(std::u16string_view title, std::u16string_view message,
                                std::u16string_view ok = u"Ok");
};

class AndroidDialog : public AndroidDialogBase {
 public:
  std::u16string yes;
  std::u16string no;
  Ref<Text> yesText;
  Ref<Text> noText;
  Ref<Button> yesButton;
  Ref<Button> noButton;

  static AndroidDialog* Create(std::u16string_view title, std::u16string_view message,
                               std::u16string_view yes = u"Yes", std::u16string_view no = u"No");
};

class AndroidRateUsPopUp : public AndroidDialogBase {
 public:
  std::u16string url;
  std::u16string yes;
  std::u16string later;
  std::u16string no;
  Ref<Text> yesText;
  Ref<Text> laterText;
  Ref<Text> noText;
  Ref<Button> yesButton;
  Ref<Button> laterButton;
  Ref<Button> noButton;

  // Yes reports RATED and then opens the store's rating page (DialogManager::RateGame).
  static AndroidRateUsPopUp* Create(std::u16string_view title, std::u16string_view message,
                                    std::u16string_view url, std::u16string_view yes = u"Rate app",
                                    std::u16string_view later = u"Later",
                                    std::u16string_view no = u"No, thanks");
};

}  // namespace tarnel::game
