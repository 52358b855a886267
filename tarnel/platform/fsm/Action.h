#pragma once

#include <string>
#include <string_view>

namespace tarnel {
class Engine;
class SceneObject;
}  // namespace tarnel

namespace tarnel::fsm {

class Binder;
class State;
class StateMachine;
struct EventRef;

// The base of every step a machine's state runs. Steps, as the machine calls them:
// - Reset: puts every parameter to its default. Constructors call it, so a new action (made in
//   code or by the scene loader before it sets fields) starts from the defaults.
// - Bind: once, when the machine starts: names of variables and events are resolved here
//   (Binder reports what does not resolve), so no frame step looks anything up by name.
// - OnEnter: when the state is entered, in the state's action order.
// - OnUpdate: once per frame while the state is active and this action has not finished.
// - OnExit: when the state is left (only for actions that were entered).
// Finish() ends the action for the rest of this visit of its state; when every action of the
// state has finished the machine sends itself FINISHED.
// An event that leads to a transition, sent during a step, ends that step's pass over the
// state's actions: the later actions are not entered or updated.
class Action {
 public:
  virtual ~Action() = default;

  virtual void Reset() {}
  virtual void Bind(Binder&) {}
  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnExit() {}

  // A name for log lines (scene data may set it); empty: the action's type.
  std::string label;

  void Finish();
  bool finished() const { return m_finished; }
  // Whether this action takes part in the machine's current step: its state is the active one
  // and it has not finished. A completion call that arrives later (an ad closing, say) checks
  // it before it finishes the action or sends an event: the state may have been left. Actions
  // live as long as their machine, so such a call first checks a Ref to the machine.
  bool active() const;

  // The registered class name (as scene files name it), for log lines.
  std::string_view TypeName() const;

 protected:
  Action() = default;

  StateMachine& machine() const { return *m_machine; }
  // The scene object that carries the machine.
  SceneObject* owner() const;
  Engine& engine() const;

  // Sends an event to this action's own machine.
  void SendEvent(const EventRef& event) const;

  // Reports an action error (missing target, unknown property, type mismatch...): logged once
  // per action, with its machine, state and action, and the action finishes for this visit.
  // The game goes on.
  void Fail(std::string_view message);

 private:
  friend class StateMachine;
  friend class Binder;
  StateMachine* m_machine = nullptr;
  State* m_state = nullptr;
  int m_index = 0;
  bool m_finished = false;
  bool m_errorLogged = false;
  bool m_broken = false;  // did not bind: skipped (finished at once) on every visit
};

}  // namespace tarnel::fsm
