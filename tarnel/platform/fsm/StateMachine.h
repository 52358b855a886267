#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/reflect/Reflected.h>
#include <tarnel/platform/fsm/EdgeClaims.h>
#include <tarnel/platform/fsm/State.h>
#include <tarnel/platform/fsm/Variable.h>
#include <tarnel/platform/fsm/VariableDecl.h>

namespace tarnel::fsm {

class MachineService;

// A state machine as a component: states with ordered actions, transitions on events (those of
// the active state first, then the machine's global transitions, which lead from any state)
// and the machine's own variables.
//
// Lifecycle: states, actions and transitions are set up before the machine starts and stay as
// they are afterwards. At OnStart the machine binds every action (variable and event names,
// transition targets; what does not resolve is logged once and that action or transition is left
// out) and enters its start state (`startState`, or the first state). Each frame step then updates
// the active state's unfinished actions. While the object is inactive or the component disabled,
// the machine keeps its state and receives no events; so does a machine that has not started.
// A machine that is destroyed does not exit its state (its actions' OnExit is not called).
//
// Events: an event is handled at once when it arrives from outside the machine; one sent while
// the machine runs an action step takes effect when that step returns (the first event that
// leads somewhere wins). An event without a transition in the active state is dropped. A
// machine that goes round more than kMaxTransitionsPerStep transitions without a frame step in
// between (a loop of states that finish at once) is stopped there for that frame, with a log
// line.
//
// Scene data declares the machine's variables (`variables`, see VariableDecl); they are added
// at OnCreate, next to any that code added before.
class StateMachine : public Component {
  TARNEL_REFLECTED(StateMachine);

 public:
  static constexpr int kMaxTransitionsPerStep = 64;

  std::string machineName;  // in log lines and for finding; empty: the object's name
  std::string startState;   // empty: the first state
  std::vector<State> states;
  std::vector<Transition> globalTransitions;
  bool logTransitions = false;  // log this machine's transitions (see also MachineService)

  State& AddState(std::string name);
  void AddGlobalTransition(std::string event, std::string target);

  // Sends an event to this machine (by name: for scene data and code; by id: for actions).
  void SendEvent(std::string_view eventName);
  void SendEventId(int eventId);
  // Sends an event to every machine of the engine.
  void BroadcastEvent(std::string_view eventName);

  // The machine's own variables.
  VariableSet& variables() { return m_locals; }
  // The variables scene data declares (added to variables() when the machine is created).
  const std::vector<VariableDecl>& declarations() const { return m_variables; }
  // The variable of that name: the machine's own, else a global one; nullptr if neither.
  Variable* FindVariable(std::string_view name) const;

  const State* activeState() const;
  std::string_view activeStateName() const;
  std::string_view displayName() const;
  bool running() const { return m_active >= 0; }

  // One frame step of the active state (what OnFrame runs).
  void Step();

  // For actions that watch input edges (`edge`: an id the action's kind picks): true when the
  // active state's visit may act on the edge in this frame. The first visit to claim an edge
  // in a frame owns it, so a state entered because of a key press does not see that press
  // again (see EdgeClaims).
  bool ClaimEdge(int edge);

  MachineService& service() const { return *m_service; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnRemove() override;

 private:
  friend class Action;

  void BindAll();
  void BindTransitions(std::vector<Transition>& transitions, std::string_view where);
  int FindState(std::string_view name) const;
  // The target of the event from the active state, or -1.
  int TargetOf(int eventId) const;
  void Enter(int index);
  void ExitActive();
  // Takes the pending transition, and the ones the entered states lead to.
  void RunTransitions();
  void EnterPass();
  void OnActionFinished();
  void ReportLoop();

  std::vector<VariableDecl> m_variables;  // as scene data declares them
  VariableSet m_locals;
  MachineService* m_service = nullptr;
  int m_active = -1;
  // The active state's actions, kept at hand for the frame step (states and their actions are
  // fixed once the machine has started).
  const std::unique_ptr<Action>* m_actions = nullptr;
  size_t m_actionCount = 0;
  int m_next = -1;    // transition chosen during an action step
  int m_entered = 0;  // actions of the active state that were entered
  int m_unfinished = 0;
  bool m_inStep = false;
  bool m_finishedSent = false;
  bool m_bound = false;
  bool m_loopReported = false;
  int m_transitionsThisStep = 0;
  uint64_t m_visit = 0;  // counts the states entered
  EdgeClaims m_edges;
};

}  // namespace tarnel::fsm
