/*
 * Runs a machine through one pending index, m_next: events and finished actions only choose it,
 * and RunTransitions does the switch by leaving the active state and entering the chosen one.
 * While action code runs, m_inStep is set, so an event sent from inside an action waits in m_next
 * instead of changing states under that action. OnCreate has to come before OnStart, because
 * binding resolves event ids through the service and names through the variables declared there.
 */
#include <tarnel/platform/fsm/StateMachine.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/MachineService.h>

namespace tarnel::fsm {

// The reference points into the states vector, so a later AddState may invalidate it; finish
// filling one state before adding the next.
State& StateMachine::AddState(std::string name) {
  states.emplace_back(std::move(name));
  return states.back();
}

void StateMachine::AddGlobalTransition(std::string event, std::string target) {
  globalTransitions.push_back({std::move(event), std::move(target)});
}

void StateMachine::OnCreate() {
  m_service = &sceneObject()->engine().Service<MachineService>();
  Declare(m_variables, m_locals, "machine '" + std::string(displayName()) + "'");
  m_service->Register(this);
}

void StateMachine::OnRemove() {
  if (m_service) m_service->Unregister(this);
}

void StateMachine::OnStart() {
  BindAll();
  if (states.empty()) return;
  int start = 0;
  if (!startState.empty()) {
    start = FindState(startState);
    if (start < 0) {
      Log::Error("Fsm", "machine '{}': no start state '{}', starting in '{}'", displayName(),
                 startState, states.front().name);
      start = 0;
    }
  }
  m_transitionsThisStep = 0;
  m_next = start;
  RunTransitions();
}

void StateMachine::OnFrame() {
  Step();
}

void StateMachine::BindAll() {
  if (m_bound) return;
  m_bound = true;
  for (auto& state : states) {
    for (size_t i = 0; i < state.actions.size(); ++i) {
      Action& action = *state.actions[i];
      action.m_machine = this;
      // Actions keep a pointer to an element of states, so adding or removing states after binding
      // would leave it dangling.
      action.m_state = &state;
      action.m_index = static_cast<int>(i);
      Binder binder(*this, action);
      action.Bind(binder);
      action.m_broken = !binder.ok();
    }
    BindTransitions(state.transitions, state.name);
  }
  BindTransitions(globalTransitions, "(global)");
}

void StateMachine::BindTransitions(std::vector<Transition>& transitions, std::string_view where) {
  for (Transition& t : transitions) {
    t.eventId = m_service->EventId(t.event);
    t.targetIndex = FindState(t.target);
    // An unresolved transition stays in the list with target -1. TargetOf passes over it, so a
    // later transition on the same event can still match.
    if (t.targetIndex < 0)
      Log::Error("Fsm", "machine '{}' state '{}': transition on '{}' to unknown state '{}'",
                 displayName(), where, t.event, t.target);
  }
}

// With duplicate names the first state wins; the later ones can't be reached by name.
int StateMachine::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// A local variable hides a global one of the same name. Before OnCreate has set the service, only
// locals are searched.
Variable* StateMachine::FindVariable(std::string_view name) const {
  if (Variable* own = m_locals.Find(name)) return own;
  if (m_service) return m_service->globals().Find(name);
  return nullptr;
}

const State* StateMachine::activeState() const {
  return m_active >= 0 ? &states[static_cast<size_t>(m_active)] : nullptr;
}

std::string_view StateMachine::activeStateName() const {
  return m_active >= 0 ? std::string_view(states[static_cast<size_t>(m_active)].name)
                       : std::string_view();
}

std::string_view StateMachine::displayName() const {
  return machineName.empty() ? std::string_view(sceneObject()->name())
                             : std::string_view(machineName);
}

// If the active state lists event 7 with target -1 and a global transition sends 7 to state 2, the
// result is 2; a resolved target in the active state would have won.
int StateMachine::TargetOf(int eventId) const {
  if (m_active >= 0)
    for (const Transition& t : states[static_cast<size_t>(m_active)].transitions)
      if (t.eventId == eventId && t.targetIndex >= 0) return t.targetIndex;
  for (const Transition& t : globalTransitions)
    if (t.eventId == eventId && t.targetIndex >= 0) return t.targetIndex;
  return -1;
}

void StateMachine::SendEvent(std::string_view eventName) {
  if (!m_service) {
    Log::Warning("Fsm", "machine on '{}' has not been created yet; event '{}' dropped",
                 sceneObject()->name(), eventName);
    return;
  }
  SendEventId(m_service->EventId(eventName));
}

void StateMachine::SendEventId(int eventId) {
  // An event that arrives while the machine is not live is dropped, not queued.
  if (m_active < 0 || !isLive()) return;
  const int target = TargetOf(eventId);
  if (target < 0) return;
  if (logTransitions || m_service->logTransitions)
    Log::Info("Fsm", "machine '{}': {} --{}--> {}", displayName(), activeStateName(),
              m_service->EventName(eventId), states[static_cast<size_t>(target)].name);
  if (m_inStep) {
    // Two events sent in one action step, leading to states 3 and then 5, take the machine to 3.
    if (m_next < 0) m_next = target;
    return;
  }
  m_next = target;
  m_transitionsThisStep = 0;
  RunTransitions();
}

void StateMachine::BroadcastEvent(std::string_view eventName) {
  if (m_service) m_service->Broadcast(eventName);
}

void StateMachine::ExitActive() {
  if (m_active < 0) return;
  State& state = states[static_cast<size_t>(m_active)];
  m_inStep = true;
  // Only the actions that were reached get OnExit: if the second of three redirected the machine
  // on entry, m_entered is 2 and the third is left alone.
  for (int i = 0; i < m_entered; ++i) state.actions[static_cast<size_t>(i)]->OnExit();
  m_inStep = false;
}

void StateMachine::RunTransitions() {
  while (m_next >= 0) {
    // The count goes up before the test, so 64 transitions pass and the 65th is refused.
    if (++m_transitionsThisStep > kMaxTransitionsPerStep) {
      ReportLoop();
      m_next = -1;
      // Let the next frame step send FINISHED again, so the machine goes on from here.
      m_finishedSent = false;
      return;
    }
    const int target = m_next;
    m_next = -1;
    ExitActive();
    // An OnExit may not redirect the transition that is already under way.
    m_next = -1;
    Enter(target);
  }
}

// Enters one state but never switches again itself; a follow-up target is left in m_next for the
// loop in RunTransitions.
void StateMachine::Enter(int index) {
  // Entering the same state again also counts as a new visit, which ClaimEdge relies on to tell
  // the two apart.
  ++m_visit;
  m_active = index;
  m_entered = 0;
  m_finishedSent = false;
  State& state = states[static_cast<size_t>(index)];
  m_actions = state.actions.data();
  m_actionCount = state.actions.size();
  m_unfinished = static_cast<int>(state.actions.size());
  // Flags left from an earlier visit would make Step skip these actions while m_unfinished still
  // counts them, and FINISHED would never be sent.
  for (auto& action : state.actions) action->m_finished = false;
  m_inStep = true;
  for (auto& action : state.actions) {
    // Counted before OnEnter runs, so an action that redirects the machine from its own OnEnter
    // still gets its OnExit.
    ++m_entered;
    if (action->m_broken) {
      // A broken action is finished without being entered, so it does not hold back FINISHED for
      // the others.
      action->Finish();
      continue;
    }
    action->OnEnter();
    if (m_next >= 0) break;
  }
  m_inStep = false;
  if (m_next < 0 && m_unfinished == 0) {
    m_finishedSent = true;
    // The target is looked up directly rather than through SendEventId, which would call
    // RunTransitions recursively and reset the transition count, so a loop of instantly finishing
    // states would never hit the limit.
    m_next = TargetOf(MachineService::FINISHED);
    if (m_next >= 0 && (logTransitions || m_service->logTransitions))
      Log::Info("Fsm", "machine '{}': {} --FINISHED--> {}", displayName(), state.name,
                states[static_cast<size_t>(m_next)].name);
  }
}

void StateMachine::Step() {
  if (m_active < 0) return;
  m_transitionsThisStep = 0;
  if (m_unfinished > 0) {
    m_inStep = true;
    for (const auto *it = m_actions, *end = m_actions + m_actionCount; it != end; ++it) {
      Action& action = **it;
      if (action.m_finished) continue;
      action.OnUpdate();
      // The actions after the one that redirected are not updated, since their state is about to
      // be left.
      if (m_next >= 0) break;
    }
    m_inStep = false;
  }
  // FINISHED is sent once per visit, and not when an action has already chosen a transition. If it
  // leads nowhere, the state stays active and waits for another event.
  if (m_next < 0 && m_unfinished == 0 && !m_finishedSent) {
    m_finishedSent = true;
    SendEventId(MachineService::FINISHED);
    return;
  }
  if (m_next >= 0) RunTransitions();
}

bool StateMachine::ClaimEdge(int edge) {
  return m_edges.Claim(edge, sceneObject()->engine().time().frameCount, m_visit);
}

// Enter sets the count to the number of actions, so this must run once per action and visit; a
// second call for one action would bring the count to zero while another is still working.
void StateMachine::OnActionFinished() {
  --m_unfinished;
}

void StateMachine::ReportLoop() {
  // Logged once per machine, as a looping machine would otherwise repeat the line in every frame.
  if (m_loopReported) return;
  m_loopReported = true;
  Log::Error("Fsm",
             "machine '{}': more than {} transitions in one step (a loop of states?); "
             "stopped in '{}' until the next frame",
             displayName(), kMaxTransitionsPerStep, activeStateName());
}

}  // namespace tarnel::fsm
