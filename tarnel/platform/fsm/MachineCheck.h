#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/platform/fsm/Variable.h>

namespace tarnel::fsm {

class Action;
class ObjectParam;
class State;
class StateMachine;
struct VariableDecl;

// Checks a machine read from a scene file before anything of the scene exists, so an authoring
// mistake is a fault of the file rather than a log line in play: states of one name, a start
// state or transition target that does not exist, a state nothing leads to, and for each
// action (bound as the running machine binds it, against the variables the file declares: the
// machine's own and those of the file's GlobalVariables) a variable that is not declared or is
// of another type, a property or operation its target's type does not have, and an event it
// sends its own machine that no transition takes. Faults read as the run-time log does:
// "machine 'Run' state 'Ready' action 3 'FormatInt': text: no variable 'scoreTxt'".
class MachineCheck {
 public:
  MachineCheck(const StateMachine& machine, reflect::Faults& faults);
  void Run();

  // For the binder, while an action is bound.
  Variable* FindVariable(std::string_view name) const;
  const reflect::Referent* Named(const ObjectParam& param) const;
  const reflect::Referent* Given(const ObjectParam& param) const;
  int SentToSelf(std::string_view event);
  int SentElsewhere(std::string_view event);
  void Error(std::string_view message);

 private:
  std::string Prefix(const State* state) const;
  void DeclareVariables();
  bool CheckStates();  // false when two states share a name
  void CheckReach();
  void BindActions();
  const VariableDecl* FindDeclaration(std::string_view name) const;
  int EventId(std::string_view event);

  const StateMachine& m_machine;
  reflect::Faults& m_faults;
  std::string m_name;
  VariableSet m_locals;
  VariableSet m_globals;
  std::map<std::string, const VariableDecl*, std::less<>> m_localDecls;
  std::map<std::string, const VariableDecl*, std::less<>> m_globalDecls;
  std::map<std::string, int, std::less<>> m_eventIds;
  // The action being bound, and the events it sends its own machine.
  const State* m_state = nullptr;
  const Action* m_action = nullptr;
  int m_actionNumber = 0;
  std::set<std::string, std::less<>> m_sentToSelf;
};

// The validation hook of StateMachine.
void CheckMachine(const StateMachine& machine, reflect::Faults& faults);

}  // namespace tarnel::fsm
