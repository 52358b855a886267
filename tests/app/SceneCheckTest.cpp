// `tarnel scene check` on small scene files with one authoring mistake each: every one is
// named with the exact line the check prints, and fails with status 1; a file that does each
// thing the right way, and the shipped scenes, pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunTarnel.h"

namespace tarnel::test {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(TARNEL_SOURCE_DIR) / "tests" / "app" / "scene_checks";

struct SceneCheckTest : TarnelHomeTest {
  Outcome Check(std::vector<std::string> files) {
    files.insert(files.begin(), {"scene", "check"});
    return RunTarnel(m_home, std::move(files), {.keepErrors = true});
  }
};

TEST_F(SceneCheckTest, EachMistakeIsNamedWithItsMachineStateAndAction) {
  struct Case {
    const char* file;     // in tests/app/scene_checks, without ".json"
    const char* message;  // after "FILE: Brain: StateMachine: "
  };
  const Case cases[] = {
      {"undeclared_variable",
       "machine 'brain' state 'go' action 1 'AddToInt': variable: no variable 'lives'"},
      {"variable_of_another_type",
       "machine 'brain' state 'go' action 1 'AddToInt': variable: variable 'speed' is float, not "
       "int"},
      {"unknown_property",
       "machine 'brain' state 'go' action 1 'AssignProperty': propertyName: 'Panel' has no "
       "property 'Text.txt'"},
      {"parameter_the_property_does_not_read",
       "machine 'brain' state 'go' action 1 'AssignProperty': intParameter: property 'Text.text' "
       "is a text: it is set from textParameter, not intParameter"},
      {"unknown_operation",
       "machine 'brain' state 'go' action 1 'CallOperation': operation: 'Panel' has no operation "
       "'SetTxt'"},
      {"argument_of_another_type",
       "machine 'brain' state 'go' action 1 'CallOperation': argument: operation 'Text.SetText' "
       "takes a text argument, not Int"},
      {"object_without_the_component",
       "machine 'brain' state 'go' action 1 'CallOperation': objectArgument: 'Panel' has no "
       "UiElement to pass; to pass a component, name an Object variable whose "
       "\"componentValue\" is {\"object\": path, \"component\": \"UiElement\"}"},
      {"event_no_transition_takes",
       "machine 'brain' state 'go' action 1 'TestInt': event 'one' goes to this machine, where no "
       "transition of state 'go' and no global one takes it"},
      {"unreachable_state",
       "machine 'brain': state 'lost' is not reached from the start state 'go' (no transition "
       "leads to it); give it \"enteredFromOutside\": true if something else enters it"},
      {"unknown_transition_target",
       "machine 'brain' state 'go': transition on 'FINISHED' to unknown state 'gone'"},
      {"two_states_of_a_name", "machine 'brain': a second state 'go'"},
  };
  for (const Case& c : cases) {
    const std::string file = (kFixtures / (std::string(c.file) + ".json")).string();
    const Outcome run = Check({file});
    EXPECT_EQ(run.exitCode, 1) << c.file;
    EXPECT_EQ(run.err,
              file + ": Brain: StateMachine: " + c.message + "\n1 of 1 scene files have faults\n")
        << c.file;
  }
}

// Globals of the file, an object path for a component argument, a component in a variable,
// events to another machine and to all, "active" of a scene object, a state entered from
// outside.
TEST_F(SceneCheckTest, AMachineWrittenTheRightWayPasses) {
  const Outcome run = Check({(kFixtures / "fine.json").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST_F(SceneCheckTest, TheShippedScenesPass) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(TARNEL_SOURCE_DIR) / "assets" / "scenes"))
    if (entry.path().extension() == ".json" && entry.path().filename() != "build.json")
      files.push_back(entry.path().string());
  ASSERT_FALSE(files.empty());
  const Outcome run = Check(files);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tarnel::test
