#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnel {
class SceneDocument;
}

namespace tarnel::app {

struct GraphTransition {
  std::string event;
  std::string target;
};

struct GraphState {
  std::string name;
  std::vector<std::string> actions;  // short labels, in order
  std::vector<GraphTransition> transitions;
};

// One StateMachine component of a scene file, as its data says (prefab instances expanded,
// their overrides applied).
struct MachineGraph {
  std::string object;       // the object's path in the scene
  std::string machineName;  // its machineName, or ""
  std::string startState;   // the state it enters first
  std::vector<GraphState> states;
  std::vector<GraphTransition> globalTransitions;  // lead from any state

  // What the diagram calls it: "machineName (object)" or the object's path.
  std::string title() const;
};

// The machines of a checked document, in tree order.
std::vector<MachineGraph> FindMachines(const SceneDocument& document);

// An action as a state lists it: its label when it has one, else its type and its fields
// ("WaitTime seconds=4.5 realTime=true"), cut to about 48 bytes.
std::string ActionLabel(const nlohmann::json& action);

// The machines as one Graphviz digraph, a cluster per machine: states as boxes with their
// actions, the start state drawn double with an arrow from a dot, each transition an arrow
// labelled with its event, global transitions dashed from an "any state" node.
void WriteDot(std::ostream& out, const std::string& graphName,
              const std::vector<MachineGraph>& machines);

}  // namespace tarnel::app
