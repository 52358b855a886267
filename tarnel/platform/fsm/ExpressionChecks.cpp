// The check of a machine's expressions when its scene file is read: every Compute action's
// text must parse, and its names and types must agree with the variables the machine declares.
// A name the machine does not declare may be a global (another component declares those), so
// its type is checked when the machine starts.

#include <fmt/format.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/fsm/actions/Compute.h>
#include <tarnel/platform/fsm/expr/Compile.h>
#include <tarnel/platform/fsm/expr/Names.h>

namespace tarnel::fsm {

namespace {

void CheckExpressions(const StateMachine& m, reflect::Faults& faults) {
  auto lookup = [&m](std::string_view name) -> Result<expr::NameSlot> {
    const std::string_view base = expr::VariablePart(name);
    for (const VariableDecl& decl : m.declarations())
      if (decl.name == base) return expr::SlotOf(name, nullptr, decl.type);
    expr::NameSlot global;
    global.known = false;
    return global;
  };
  const std::string machine =
      m.machineName.empty() ? std::string("machine") : fmt::format("machine '{}'", m.machineName);
  for (const State& state : m.states)
    for (size_t i = 0; i < state.actions.size(); ++i) {
      const auto* compute = dynamic_cast<const Compute*>(state.actions[i].get());
      if (!compute) continue;
      auto compiled = expr::Compile(compute->expression, lookup);
      if (compiled) continue;
      // As the run-time log names an action: 1-based, with its label or type.
      faults.Add("", fmt::format("{} state '{}' action {} '{}': expression \"{}\": {}", machine,
                                 state.name, i + 1,
                                 compute->label.empty() ? std::string("Compute") : compute->label,
                                 compute->expression, compiled.error().message));
    }
}

}  // namespace

TARNEL_VALIDATE(StateMachine, CheckExpressions);

}  // namespace tarnel::fsm
