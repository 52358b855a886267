// Pointer routing: which control a press reaches, on a 720 x 1280 screen (canvas scale 1).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/PointerHooks.h>
#include <tarnel/engine/ui/ScrollRect.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/Toggle.h>
#include <tarnel/engine/ui/UiService.h>
#include "tests/engine/ui/UiScene.h"

namespace tarnel {
namespace {

struct Pointer : test::UiScene {
  // The base scene is constructed before this member, so its engine can already give out the
  // service.
  UiService& ui = engine.Service<UiService>();
  std::vector<std::string> clicks;

  // The position counts from the parent's centre with y up. The image gives the button an area to
  // hit, and the listener keeps its own copy of the name, so the click list tells which button was
  // reached.
  Button* AddButton(SceneObject* parent, std::string name, Vector2 at, Vector2 size = {200, 100}) {
    RectTransform* rt = AddRect(parent, name, at, size);
    rt->sceneObject()->AddComponent<Image>();
    auto* button = rt->sceneObject()->AddComponent<Button>();
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
};

// The press at (400, 640) lies on both buttons: the bottom one spans x 260 to 460 and the top one
// 310 to 510. A swallowed click still returns true, since something was hit, so the click list is
// what tells the cases apart.
TEST_F(Pointer, ClickReachesOnlyTheTopMostInteractableControl) {
  struct Case {
    const char* name;
    std::function<void(Button& top)> setUp;
    std::vector<std::string> expected;
  } cases[] = {
      {"the later sibling is on top", [](Button&) {}, {"top"}},
      {"a non-interactable control swallows the click",
       [](Button& b) { b.interactable = false; },
       {}},
      {"a non-interactable group swallows the click",
       [](Button& b) { b.sceneObject()->AddComponent<CanvasGroup>()->interactable = false; },
       {}},
      {"a group that does not block lets the click through",
       [](Button& b) { b.sceneObject()->AddComponent<CanvasGroup>()->blocksHits = false; },
       {"bottom"}},
      {"a drawable that is no hit target lets the click through",
       [](Button& b) { b.GetComponent<Image>()->hitTarget = false; },
       {"bottom"}},
      {"an inactive control is not there",
       [](Button& b) { b.sceneObject()->SetActive(false); },
       {"bottom"}},
      {"a disabled control's drawable still covers the one beneath",
       [](Button& b) { b.SetEnabled(false); },
       {}},
  };
  for (const Case& c : cases) {
    SceneObject* holder = AddRect(canvasObject, "holder", {0, 0}, {720, 1280})->sceneObject();
    AddButton(holder, "bottom", {0, 0});
    Button* top = AddButton(holder, "top", {50, 0});
    c.setUp(*top);
    clicks.clear();
    EXPECT_TRUE(ui.PointerClick(400, 640)) << c.name;
    EXPECT_EQ(clicks, c.expected) << c.name;
    // The holder covers the whole canvas and its buttons stay in the scene, so it is switched off
    // to keep them from catching the next case's click.
    holder->SetActive(false);
  }
}

TEST_F(Pointer, CoordinatesAreScreenPixelsWithYDown) {
  RectTransform* rt = AddButton(canvasObject, "corner", {0, 0}, {100, 100})->rectTransform();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetAnchoredPosition({50, -50});  // the top-left 100 x 100 pixels
  // 1230 is 50 pixels from the bottom, where the button would be if y ran up; nothing is there, so
  // the click returns false.
  EXPECT_FALSE(ui.PointerClick(50, 1230));
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(ui.PointerClick(50, 50));
  EXPECT_EQ(clicks, (std::vector<std::string>{"corner"}));
}

// The press lands on the label, which covers the button's middle and has no control of its own.
// The click has to climb from there to the parent.
TEST_F(Pointer, ClickOnALabelReachesTheButtonAboveIt) {
  Button* button = AddButton(canvasObject, "button", {0, 0});
  RectTransform* label = AddRect(button->sceneObject(), "label", {0, 0}, {180, 80});
  label->sceneObject()->AddComponent<Text>()->text = u"Play";
  ui.PointerClick(360, 640);
  EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}

TEST_F(Pointer, ReplacedListenersAreTheOnlyOnesCalled) {
  Button* button = AddButton(canvasObject, "old", {0, 0});
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this] { clicks.push_back("new"); });
  ui.PointerClick(360, 640);
  EXPECT_EQ(clicks, (std::vector<std::string>{"new"}));
}

// A new toggle is on, so two clicks report false and then true. The third click comes while it is
// not interactable and must leave it on.
TEST_F(Pointer, ClickFlipsAToggleAndReportsTheNewValue) {
  RectTransform* rt = AddRect(canvasObject, "toggle", {0, 0}, {100, 100});
  rt->sceneObject()->AddComponent<Image>();
  auto* toggle = rt->sceneObject()->AddComponent<Toggle>();
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  ui.PointerClick(360, 640);
  ui.PointerClick(360, 640);
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  toggle->interactable = false;
  ui.PointerClick(360, 640);
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(Pointer, PointerHooksSeePressAndReleaseAndClicksOnlyWhenReleasedOverThem) {
  RectTransform* rt = AddRect(canvasObject, "key", {0, 0}, {100, 100});
  rt->sceneObject()->AddComponent<Image>();
  auto* hooks = rt->sceneObject()->AddComponent<PointerHooks>();
  std::vector<std::string> events;
  hooks->onPointerDown.AddListener([&] { events.push_back("down"); });
  hooks->onPointerUp.AddListener([&] { events.push_back("up"); });
  hooks->onPointerClick.AddListener([&] { events.push_back("click"); });

  // The release 5 pixels away is still inside the key, which spans x 310 to 410, so a click
  // follows, after the up event. The later release at (20, 20) is outside: up is still reported,
  // but no click.
  ui.PointerDown(360, 640);
  ui.PointerUp(365, 645);
  ui.PointerDown(360, 640);
  ui.PointerUp(20, 20);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click", "down", "up"}));

  events.clear();
  rt->sceneObject()->AddComponent<CanvasGroup>()->interactable = false;
  ui.PointerClick(360, 640);
  EXPECT_TRUE(events.empty());
}

TEST_F(Pointer, DraggingAScrollViewScrollsItAndClicksNothing) {
  RectTransform* view = AddRect(canvasObject, "view", {0, 0}, {400, 400});
  view->sceneObject()->AddComponent<Image>();
  auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
  // The content hangs from the view's top edge by its own top edge, so an anchored y of 0 is the
  // start of the scroll range. It is 1200 high in a 400-high view, which leaves 800 to scroll.
  RectTransform* content = AddRect(view->sceneObject(), "content", {0, 0}, {400, 1200});
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1200});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  AddButton(content->sceneObject(), "row", {0, -100}, {400, 100})
      ->rectTransform()
      ->SetAnchors({0.5f, 1}, {0.5f, 1});

  // The view spans screen y 440 to 840 and the row 490 to 590, so the press starts on a button.
  // The pointer then rises 30 and 70 pixels, and the content moves by the full 100. No frame is
  // stepped, so the moves themselves must scroll.
  ui.PointerDown(360, 560);
  ui.PointerMove(360, 530);
  ui.PointerMove(360, 460);
  ui.PointerUp(360, 460);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);  // the content followed the pointer up

  ui.PointerDown(360, 660);
  // 1340 pixels down from an offset of 100 would give -1240; the content stops at 0 instead.
  ui.PointerMove(360, 2000);  // far down: held at the top edge
  ui.PointerUp(360, 2000);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

}  // namespace
}  // namespace tarnel
