/*
 * Drives the three kinds of dialog by invoking their buttons' click events, and checks captions,
 * results and lifetime. The fixture builds each dialog once, hidden, under one manager. The static
 * Create functions reach the dialogs through that manager, write the texts, show the dialog and
 * return it, or give null when the manager is gone. The caller then adds a handler to
 * ActionComplete, and a click passes it the result and hides the dialog, ready for the next
 * Create.
 */
#include <tarnel/game/Native/AndroidDialogs.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Native/DialogManager.h>
#include "tests/game/Common/WidgetScene.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

using ::testing::ElementsAre;

struct AndroidDialogsTest : WidgetScene {
  AndroidDialogsTest() {
    // Comes first, because Make hangs each dialog under the manager's object.
    manager = engine.CreateSceneObject("Dialogs")->AddComponent<DialogManager>();
    manager->androidMessage = Make<AndroidMessage>("Message", {"ok"});
    manager->androidDialog = Make<AndroidDialog>("Dialog", {"yes", "no"});
    manager->androidRateUsPopUp = Make<AndroidRateUsPopUp>("Rate", {"yes", "later", "no"});
    AndroidMessage* message = manager->androidMessage.get();
    message->okButton = buttons["Message.ok"];
    message->okText = labels["Message.ok"];
    AndroidDialog* dialog = manager->androidDialog.get();
    dialog->yesButton = buttons["Dialog.yes"];
    dialog->yesText = labels["Dialog.yes"];
    dialog->noButton = buttons["Dialog.no"];
    dialog->noText = labels["Dialog.no"];
    AndroidRateUsPopUp* rate = manager->androidRateUsPopUp.get();
    rate->yesButton = buttons["Rate.yes"];
    rate->yesText = labels["Rate.yes"];
    rate->laterButton = buttons["Rate.later"];
    rate->laterText = labels["Rate.later"];
    rate->noButton = buttons["Rate.no"];
    rate->noText = labels["Rate.no"];
    // Has to run before a test calls Create, which finds its dialog through that instance.
    host.Step();  // the manager starts and becomes the instance
  }

  // Builds a dialog with a title, a message and one child per entry of buttons. A child carries
  // both the caption and the button, and both are filed under a path such as Rate.later.
  template <typename D>
  D* Make(const std::string& name, std::vector<std::string> buttons) {
    tarnel::SceneObject* object = manager->sceneObject()->CreateChild(name);
    D* dialog = object->AddComponent<D>();
    dialog->titleText = object->CreateChild("title")->AddComponent<tarnel::Text>();
    dialog->messageText = object->CreateChild("message")->AddComponent<tarnel::Text>();
    for (const std::string& b : buttons) {
      tarnel::SceneObject* child = object->CreateChild(b);
      labels[name + "." + b] = child->AddComponent<tarnel::Text>();
      // The parameter hides the member of the same name, hence this->.
      this->buttons[name + "." + b] = child->AddComponent<tarnel::Button>();
    }
    // Hidden from the start, so a dialog that a test finds active was shown by Create.
    object->SetActive(false);
    return dialog;
  }

  // at() throws for an unknown path, where the operator[] used in the constructor would quietly
  // add a null pointer.
  void Click(const std::string& path) { buttons.at(path)->onClick.Invoke(); }

  DialogManager* manager;
  std::map<std::string, tarnel::Button*> buttons;
  std::map<std::string, tarnel::Text*> labels;
  std::vector<AndroidDialogResult> results;
};

TEST_F(AndroidDialogsTest, EachButtonHidesItsDialogAndReportsItsResult) {
  struct Case {
    std::string button;
    AndroidDialogResult result;
  };
  for (const Case& c :
       {Case{"Message.ok", AndroidDialogResult::CLOSED},
        Case{"Dialog.yes", AndroidDialogResult::YES}, Case{"Dialog.no", AndroidDialogResult::NO},
        Case{"Rate.yes", AndroidDialogResult::RATED},
        Case{"Rate.later", AndroidDialogResult::REMIND},
        Case{"Rate.no", AndroidDialogResult::DECLINED}}) {
    SCOPED_TRACE(c.button);
    AndroidDialogBase* dialog = nullptr;
    if (c.button.starts_with("Message"))
      dialog = AndroidMessage::Create(u"t", u"m");
    else if (c.button.starts_with("Dialog"))
      dialog = AndroidDialog::Create(u"t", u"m");
    else
      dialog = AndroidRateUsPopUp::Create(u"t", u"m", u"market://details?id=x");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->sceneObject()->ownActive());
    std::vector<AndroidDialogResult> seen;
    // seen lives for one round, but the next case may reopen the same dialog, which must have
    // dropped this handler by then.
    dialog->ActionComplete.Add([&](AndroidDialogResult r) { seen.push_back(r); });
    Click(c.button);
    EXPECT_THAT(seen, ElementsAre(c.result));
    EXPECT_FALSE(dialog->sceneObject()->ownActive());
  }
}

TEST_F(AndroidDialogsTest, CreateWritesTheTextsWithTheDefaultCaptions) {
  AndroidRateUsPopUp* rate = AndroidRateUsPopUp::Create(u"Like it?", u"Rate us", u"url");
  EXPECT_EQ(rate->titleText->text, u"Like it?");
  EXPECT_EQ(rate->messageText->text, u"Rate us");
  EXPECT_EQ(labels["Rate.yes"]->text, u"Rate app");
  EXPECT_EQ(labels["Rate.later"]->text, u"Later");
  EXPECT_EQ(labels["Rate.no"]->text, u"No, thanks");
  // The third and fourth arguments replace the default captions.
  AndroidDialog::Create(u"Quit?", u"", u"Sí", u"Nein");
  EXPECT_EQ(labels["Dialog.yes"]->text, u"Sí");
  EXPECT_EQ(labels["Dialog.no"]->text, u"Nein");
  AndroidMessage::Create(u"Hi", u"there");
  EXPECT_EQ(labels["Message.ok"]->text, u"Ok");
}

TEST_F(AndroidDialogsTest, RatedOpensTheRatingPageAndAReopenedDialogAnswersOnlyItsNewCaller) {
  int first = 0, second = 0;
  // This caller never gets an answer: the second Create opens the same dialog again and drops its
  // handler, so first stays 0.
  AndroidRateUsPopUp::Create(u"t", u"m", u"u")->ActionComplete.Add([&](AndroidDialogResult) {
    ++first;
  });
  AndroidRateUsPopUp::Create(u"t", u"m", u"u")->ActionComplete.Add([&](AndroidDialogResult) {
    ++second;
  });
  Click("Rate.yes");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  const auto& opened = engine.Service<tarnel::Application>().openedUrls();
  ASSERT_EQ(opened.size(), 1u);
  // The address handed to Create was just u, so this prefix has to come from the game's own code.
  EXPECT_TRUE(opened[0].starts_with("market://details?id=")) << opened[0];
}

TEST_F(AndroidDialogsTest, TheDialogsSurviveASceneLoadAndWithoutThemCreateGivesNull) {
  engine.RegisterScene("next", [](tarnel::Scene&) {});
  engine.LoadScene(0);
  // The manager's object and its dialogs must have outlived the load, or there would be nothing to
  // return.
  EXPECT_NE(AndroidMessage::Create(u"t", u"m"), nullptr);
  engine.Destroy(manager->sceneObject());
  // The destroyed manager is gone once this step is over, so Create is not asked before it.
  host.Step();
  tarnel::LogCapture log;
  EXPECT_EQ(AndroidDialog::Create(u"t", u"m"), nullptr);
  EXPECT_TRUE(log.Contains("no dialog to open"));
}

}  // namespace
}  // namespace widgets_test
