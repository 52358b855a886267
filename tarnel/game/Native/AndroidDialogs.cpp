/*
 * Shows dialogs that already exist in the scene instead of building new ones. Create fetches the
 * dialog from DialogManager, fills in its texts, opens it and wires its buttons; a click then
 * leads to Answer, which hides the dialog and passes the result to the listeners. There is one
 * dialog of each kind, so a second Create during a showing takes over the same object, texts and
 * buttons.
 */
#include <tarnel/game/Native/AndroidDialogs.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Native/DialogManager.h>

namespace tarnel::game {

TARNEL_COMPONENT(AndroidDialogBase, Component);
TARNEL_DESCRIBE(AndroidDialogBase,
                "Base of the in-scene dialogs: a title and a message, shown by Create.");
TARNEL_FIELDS(AndroidDialogBase, title, message, titleText, messageText);
TARNEL_COMPONENT(AndroidMessage, AndroidDialogBase);
TARNEL_DESCRIBE(AndroidMessage, "An in-scene message dialog with one button.");
TARNEL_FIELDS(AndroidMessage, ok, okText, okButton);
TARNEL_COMPONENT(AndroidDialog, AndroidDialogBase);
TARNEL_DESCRIBE(AndroidDialog, "An in-scene question dialog with yes and no buttons.");
TARNEL_FIELDS(AndroidDialog, yes, no, yesText, noText, yesButton, noButton);
TARNEL_COMPONENT(AndroidRateUsPopUp, AndroidDialogBase);
TARNEL_DESCRIBE(AndroidRateUsPopUp, "The in-scene dialog that asks the player to rate the game.");
TARNEL_FIELDS(AndroidRateUsPopUp, url, yes, later, no, yesText, laterText, noText, yesButton,
              laterButton, noButton);

namespace {

constexpr const char* kModule = "Dialog";

// `slot` is a pointer to a member of DialogManager, so one lookup serves all three kinds and the
// type of the result follows from the slot. A missing manager and an empty slot both end in null
// and the same log line.
template <typename D>
D* Dialog(Ref<D> DialogManager::*slot, const char* kind) {
  DialogManager* manager = DialogManager::Instance.get();
  D* dialog = manager ? (manager->*slot).get() : nullptr;
  if (dialog == nullptr) Log::Error(kModule, "no {} to open", kind);
  return dialog;
}

}  // namespace

void AndroidDialogBase::Open() {
  // Listeners are dropped at each opening, so a caller has to add its own after Create has
  // returned; one added earlier is lost.
  ActionComplete.Clear();
  sceneObject()->SetActive(true);
  // Copies the stored texts into the labels, so `title` and `message` must be set before Open is
  // called.
  Caption(titleText, title);
  Caption(messageText, message);
}

void AndroidDialogBase::Answer(AndroidDialogResult result) {
  // Hidden before the listeners run, so a listener that opens this same dialog again leaves it
  // showing.
  sceneObject()->SetActive(false);
  ActionComplete.Invoke(result);
}

void AndroidDialogBase::Caption(const Ref<Text>& label, const std::u16string& text) {
  // A dialog laid out without this label is allowed; the text then stays only in the field.
  if (label) label->text = text;
}

void AndroidDialogBase::Wire(const Ref<Button>& button, AndroidDialogResult result) {
  if (!button) return;
  // The dialog is reused, so without this a second showing would add another listener and one
  // click would answer twice.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this, result] { Answer(result); });
}

AndroidMessage* AndroidMessage::Create(std::u16string_view title, std::u16string_view message,
                                       std::u16string_view ok) {
  AndroidMessage* dialog = Dialog(&DialogManager::androidMessage, "message");
  if (dialog == nullptr) return nullptr;
  // The parameters have the names of the fields, and Create is static, so the fields are reached
  // through `dialog`.
  dialog->title = title;
  dialog->message = message;
  dialog->ok = ok;
  dialog->Open();
  Caption(dialog->okText, dialog->ok);
  // The single button reports CLOSED, not YES, so a listener should wait for that value.
  dialog->Wire(dialog->okButton, AndroidDialogResult::CLOSED);
  return dialog;
}

AndroidDialog* AndroidDialog::Create(std::u16string_view title, std::u16string_view message,
                                     std::u16string_view yes, std::u16string_view no) {
  AndroidDialog* dialog = Dialog(&DialogManager::androidDialog, "dialog");
  if (dialog == nullptr) return nullptr;
  dialog->title = title;
  dialog->message = message;
  dialog->yes = yes;
  dialog->no = no;
  dialog->Open();
  Caption(dialog->yesText, dialog->yes);
  Caption(dialog->noText, dialog->no);
  dialog->Wire(dialog->yesButton, AndroidDialogResult::YES);
  dialog->Wire(dialog->noButton, AndroidDialogResult::NO);
  return dialog;
}

AndroidRateUsPopUp* AndroidRateUsPopUp::Create(std::u16string_view title,
                                               std::u16string_view message, std::u16string_view url,
                                               std::u16string_view yes, std::u16string_view later,
                                               std::u16string_view no) {
  AndroidRateUsPopUp* dialog = Dialog(&DialogManager::androidRateUsPopUp, "rate prompt");
  if (dialog == nullptr) return nullptr;
  dialog->title = title;
  dialog->message = message;
  dialog->url = url;
  dialog->yes = yes;
  dialog->later = later;
  dialog->no = no;
  dialog->Open();
  Caption(dialog->yesText, dialog->yes);
  Caption(dialog->laterText, dialog->later);
  Caption(dialog->noText, dialog->no);
  // Wired by hand because this button does more than Answer. The manager is looked up again at the
  // click, so one that has gone by then only means that no store page opens.
  if (dialog->yesButton) {
    dialog->yesButton->onClick.RemoveAllListeners();
    dialog->yesButton->onClick.AddListener([dialog] {
      // Answering first means the prompt is hidden and its listeners have run before the store is
      // asked for.
      dialog->Answer(AndroidDialogResult::RATED);
      if (DialogManager* manager = DialogManager::Instance.get()) manager->RateGame();
    });
  }
  dialog->Wire(dialog->laterButton, AndroidDialogResult::REMIND);
  dialog->Wire(dialog->noButton, AndroidDialogResult::DECLINED);
  return dialog;
}

}  // namespace tarnel::game
