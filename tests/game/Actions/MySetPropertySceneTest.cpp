/*
 * Plays one interaction through a scene written as JSON: the text is read into a document,
 * populated into the engine, and a pointer press on the button sends "hide" to a state machine,
 * whose next state switches the panel off. It covers the links between the parts, as names and
 * paths in the text have to resolve to live objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/game/Actions/MySetProperty.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include "support/TempDir.h"

namespace {

using namespace tarnel::game;

using namespace tarnel;

// A button that tells a machine to hide a panel; the machine does it with MySetProperty.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
     "children": [
       {"name": "Panel", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [400, 100]},
        "components": [{"type": "Text", "text": "Now you see me"}]},
       {"name": "Hide", "rect": {"sizeDelta": [200, 80]},
        "components": [
          {"type": "Image"},
          {"type": "Button", "onClick": [
            {"target": "Brain", "component": "StateMachine", "operation": "SendEvent",
             "argument": "hide"}]}
        ]}
     ]},
    {"name": "Brain", "components": [{
      "type": "StateMachine",
      "variables": [
        {"name": "panel", "type": "Object", "objectValue": "Canvas/Panel"},
        {"name": "visible", "type": "Bool", "boolValue": false}
      ],
      "states": [
        {"name": "shown", "transitions": [{"event": "hide", "target": "hidden"}],
         "actions": [{"type": "WaitTime", "seconds": 1000}]},
        {"name": "hidden", "actions": [
          {"type": "MySetProperty", "targetProperty": {
            "targetObject": {"variable": "panel"}, "propertyName": "active",
            "boolParameter": {"variable": "visible"}}}
        ]}
      ]
    }]}
  ]
})";

TEST(MySetPropertySceneFile, AButtonHidesAnObjectThroughAMachine) {
  tarnel::test::TempDir folder{"tarnel-mysetproperty-scene"};
  HeadlessHost host{EngineOptions{.dataFolder = folder.Path()}};
  Engine& engine = host.engine();
  std::vector<SceneFault> faults;
  // The reader wants a way to fetch prefabs; this scene uses none, so a request for one is made to
  // fail with a message.
  auto none = [](std::string_view, std::string&, std::string& error) {
    error = "no prefabs here";
    return false;
  };
  auto document = SceneDocument::Read("hide", kScene, none, faults);
  // The message is taken from the list only when it has an entry, because front() on an empty
  // vector is undefined.
  ASSERT_TRUE(document) << (faults.empty() ? "" : faults.front().ToString());
  engine.Build([&](Scene& scene) { document->Populate(scene); });
  SceneObject* panel = engine.Find("Panel");
  ASSERT_NE(panel, nullptr);
  // The machine has to be in "shown" before the press, since only that state answers "hide". Its
  // 1000-second wait keeps it there.
  host.StepFrames(2);
  EXPECT_TRUE(panel->ownActive());

  auto& ui = engine.Service<UiService>();
  // The Hide rect gives a size but no position, so it lies around the canvas centre, which is
  // (360, 640) on a 720 x 1280 screen.
  ui.PointerDown(360, 640);
  ui.PointerUp(360, 640);
  // No frame is stepped after the release: the click, the event, the change of state and the
  // action have all run by the time the pointer calls return.
  EXPECT_FALSE(panel->ownActive());
  EXPECT_EQ(engine.Find("Brain")->GetComponent<fsm::StateMachine>()->activeStateName(), "hidden");
}

}  // namespace
