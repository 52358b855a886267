/*
 * Walks a state machine as read from a scene file and adds a fault for each mistake it finds,
 * without running the machine. Variables are declared first, because the last step binds the
 * actions against them. In between, states and transitions are checked, and reachability is worked
 * out only when state names are unique. While an action is bound, the Binder calls back for
 * variables, references and event ids, and the current state and action held in members give the
 * messages their place.
 */
#include <tarnel/platform/fsm/MachineCheck.h>

#include <deque>

#include <fmt/format.h>

#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/GlobalVariables.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/fsm/VariableDecl.h>

namespace tarnel::fsm {

namespace {

// Cuts a path to what follows its last slash: "Hud/Menu/Run" gives "Run", and a path without a
// slash comes back whole. The result is a view into the argument, so the argument must outlive it.
std::string_view LastName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool Takes(const std::vector<Transition>& transitions, std::string_view event) {
  for (const Transition& t : transitions)
    if (t.event == event) return true;
  return false;
}

}  // namespace

MachineCheck::MachineCheck(const StateMachine& machine, reflect::Faults& faults)
    : m_machine(machine), m_faults(faults) {
  m_name = machine.machineName;
  // An unnamed machine goes by its holder's name in messages; without a scope or holder the name
  // stays empty.
  if (m_name.empty() && faults.scope() && faults.scope()->Holder())
    m_name = LastName(faults.scope()->Holder()->path);
}

void MachineCheck::Run() {
  // Has to come first: BindActions resolves variable names against the sets filled here.
  DeclareVariables();
  // Which state a name means is only clear when names are unique.
  if (CheckStates()) CheckReach();
  BindActions();
}

// "machine 'Run'", "machine 'Run' state 'Ready'", "machine 'Run' state 'Ready' action 3
// 'FormatInt'": as the run-time log names them.
std::string MachineCheck::Prefix(const State* state) const {
  std::string out = fmt::format("machine '{}'", m_name);
  if (state) out += fmt::format(" state '{}'", state->name);
  if (m_action)
    out += fmt::format(
        " action {} '{}'", m_actionNumber,
        m_action->label.empty() ? m_action->TypeName() : std::string_view(m_action->label));
  return out;
}

// Outside BindActions m_state and m_action are null, so the message starts with the machine alone.
// That is why the transition checks in CheckStates build their own prefix from the state at hand.
void MachineCheck::Error(std::string_view message) {
  m_faults.Add("", fmt::format("{}: {}", Prefix(m_state), message));
}

void MachineCheck::DeclareVariables() {
  for (const VariableDecl& d : m_machine.declarations()) {
    // The first declaration of a name is kept, so later type checks go by it and not by the
    // repeated one.
    if (m_locals.Find(d.name)) {
      Error(fmt::format("a second variable '{}'", d.name));
      continue;
    }
    m_locals.Add(d.name, d.type);
    m_localDecls.emplace(d.name, &d);
  }
  // Globals a machine uses are declared in its own file: a GlobalVariables there keeps a value
  // another scene gave them, so declaring them again costs nothing.
  if (!m_faults.scope()) return;
  for (const void* part : m_faults.scope()->Instances(reflect::ClassOf<GlobalVariables>()))
    for (const VariableDecl& d : static_cast<const GlobalVariables*>(part)->declarations())
      if (!m_globals.Find(d.name)) {
        // A global declared twice is no fault here; the first one found counts. Its address is
        // kept because Given looks up references by declaration.
        m_globals.Add(d.name, d.type);
        m_globalDecls.emplace(d.name, &d);
      }
}

bool MachineCheck::CheckStates() {
  std::set<std::string, std::less<>> names;
  bool unique = true;
  for (size_t i = 0; i < m_machine.states.size(); ++i) {
    const std::string& name = m_machine.states[i].name;
    if (name.empty()) Error(fmt::format("state {} needs a name", i + 1));
    // Empty names go into the set too, so two nameless states count as duplicates and keep
    // CheckReach from running.
    if (!names.insert(name).second) {
      Error(fmt::format("a second state '{}'", name));
      unique = false;
    }
  }
  if (!m_machine.startState.empty() && !names.contains(m_machine.startState))
    Error(fmt::format("no start state '{}'", m_machine.startState));
  auto check = [&](const std::vector<Transition>& transitions, const State* from) {
    for (const Transition& t : transitions) {
      const std::string at = Prefix(from);
      if (t.event.empty())
        m_faults.Add("", fmt::format("{}: a transition (to '{}') needs an event", at, t.target));
      if (!names.contains(t.target))
        m_faults.Add(
            "", fmt::format("{}: transition on '{}' to unknown state '{}'", at, t.event, t.target));
    }
  };
  for (const State& state : m_machine.states) check(state.transitions, &state);
  check(m_machine.globalTransitions, nullptr);
  return unique;
}

void MachineCheck::CheckReach() {
  const auto& states = m_machine.states;
  if (states.empty()) return;
  // An unknown name gives -1, which `reach` ignores, as CheckStates has already reported it.
  auto index = [&](std::string_view name) -> int {
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i].name == name) return static_cast<int>(i);
    return -1;
  };
  // Breadth-first walk: a state is marked when it is queued, so it is queued at most once and
  // cycles end. With states Idle, Run and Done, no start state given and a single transition from
  // Idle to Run, the walk marks 0 and 1, and Done is reported.
  std::vector<bool> reached(states.size(), false);
  std::deque<int> open;
  auto reach = [&](int i) {
    if (i >= 0 && !reached[static_cast<size_t>(i)]) {
      reached[static_cast<size_t>(i)] = true;
      open.push_back(i);
    }
  };
  // An empty start state means the first one. An unknown one falls back to it as well, since max
  // turns -1 into 0.
  const int start = m_machine.startState.empty() ? 0 : std::max(0, index(m_machine.startState));
  reach(start);
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].enteredFromOutside) reach(static_cast<int>(i));
  // A global transition leads from whichever state is active.
  for (const Transition& t : m_machine.globalTransitions) reach(index(t.target));
  while (!open.empty()) {
    const State& from = states[static_cast<size_t>(open.front())];
    open.pop_front();
    for (const Transition& t : from.transitions) reach(index(t.target));
  }
  for (size_t i = 0; i < states.size(); ++i)
    if (!reached[i])
      Error(fmt::format(
          "state '{}' is not reached from the start state '{}' (no transition leads to it); "
          "give it \"enteredFromOutside\": true if something else enters it",
          states[i].name, states[static_cast<size_t>(start)].name));
}

void MachineCheck::BindActions() {
  for (const State& state : m_machine.states) {
    m_state = &state;
    for (size_t i = 0; i < state.actions.size(); ++i) {
      // The instance was made for this check alone and is dropped after it; binding only
      // records names in it.
      Action& action = const_cast<Action&>(*state.actions[i]);
      m_action = &action;
      m_actionNumber = static_cast<int>(i) + 1;
      // Cleared for each action, so an event without a transition is reported against the action
      // that sends it. Being a set, it reports an event the action sends twice only once.
      m_sentToSelf.clear();
      Binder binder(*this, action);
      action.Bind(binder);
      for (const std::string& event : m_sentToSelf)
        if (!Takes(state.transitions, event) && !Takes(m_machine.globalTransitions, event))
          Error(fmt::format(
              "event '{}' goes to this machine, where no transition of state '{}' and no global "
              "one takes it",
              event, state.name));
    }
    m_action = nullptr;
  }
  m_state = nullptr;
}

Variable* MachineCheck::FindVariable(std::string_view name) const {
  if (Variable* own = m_locals.Find(name)) return own;
  return m_globals.Find(name);
}

// Searches in the same order as FindVariable, so both mean the same declaration when a local
// variable hides a global one.
const VariableDecl* MachineCheck::FindDeclaration(std::string_view name) const {
  if (auto found = m_localDecls.find(name); found != m_localDecls.end()) return found->second;
  if (auto found = m_globalDecls.find(name); found != m_globalDecls.end()) return found->second;
  return nullptr;
}

// A parameter that names nothing stands for the machine's holder. A variable without a known
// reference gives nullptr instead, because the file does not tell what it will hold, and the
// caller then has nothing to check against.
const reflect::Referent* MachineCheck::Named(const ObjectParam& param) const {
  if (const reflect::Referent* given = Given(param)) return given;
  if (!param.variable.empty() || !m_faults.scope()) return nullptr;
  return m_faults.scope()->Holder();
}

const reflect::Referent* MachineCheck::Given(const ObjectParam& param) const {
  const reflect::CheckScope* scope = m_faults.scope();
  if (!scope) return nullptr;
  if (!param.variable.empty()) {
    const VariableDecl* d = FindDeclaration(param.variable);
    if (!d) return nullptr;
    // A component is the more specific reference, so it wins over the object when the declaration
    // has both.
    if (const reflect::Referent* component = scope->Reference(d, "componentValue"))
      return component;
    return scope->Reference(d, "objectValue");
  }
  return scope->Reference(&param, "value");
}

int MachineCheck::EventId(std::string_view event) {
  // The size is read before the insertion, so new names get 0, 1, 2 and so on, while a known name
  // keeps its id. These ids belong to this check alone and need not match those of MachineService.
  auto [it, added] = m_eventIds.emplace(std::string(event), static_cast<int>(m_eventIds.size()));
  (void)added;
  return it->second;
}

int MachineCheck::SentToSelf(std::string_view event) {
  m_sentToSelf.emplace(event);
  return EventId(event);
}

// Only hands out an id: the receiver may be another machine, so the event is not held against this
// machine's transitions.
int MachineCheck::SentElsewhere(std::string_view event) {
  return EventId(event);
}

void CheckMachine(const StateMachine& machine, reflect::Faults& faults) {
  MachineCheck(machine, faults).Run();
}

}  // namespace tarnel::fsm
