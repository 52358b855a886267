#include <tarnel/platform/fsm/actions/Compute.h>

#include <fmt/format.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/MachineService.h>
#include <tarnel/platform/fsm/expr/Compile.h>
#include <tarnel/platform/fsm/expr/Names.h>

namespace tarnel::fsm {

TARNEL_CLASS(Compute, Action);
TARNEL_DESCRIBE(
    Compute, "Runs assignments over the machine's variables, such as \"lane = (lane + 1) % 3\".");
TARNEL_FIELDS(Compute, expression, everyFrame);

void Compute::Bind(Binder& b) {
  // Checking a scene file, the variables are those the file declares; the program made then
  // is dropped with the checked copy of the machine.
  auto lookup = [&b](std::string_view name) -> Result<expr::NameSlot> {
    Variable* v = b.Find(expr::VariablePart(name));
    if (!v) return ::tarnel::Fail(fmt::format("no variable '{}'", expr::VariablePart(name)));
    return expr::SlotOf(name, v, v->type);
  };
  auto program = expr::Compile(expression, lookup);
  if (!program)
    return b.Error(fmt::format("expression \"{}\"", expression), program.error().message);
  m_program = std::move(*program);
}

void Compute::OnEnter() {
  Run();
  if (!everyFrame) Finish();
}

void Compute::Run() {
  auto ran = m_program.Run(machine().service().random());
  if (!ran) Fail(fmt::format("expression \"{}\": {}", expression, ran.error().message));
}

}  // namespace tarnel::fsm
