#include <tarnel/platform/fsm/GlobalVariables.h>

#include <set>
#include <string>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/MachineService.h>

namespace tarnel::fsm {

TARNEL_COMPONENT(GlobalVariables, Component);
TARNEL_DESCRIBE(
    GlobalVariables,
    "Declares variables shared by every machine of the engine; they outlive scene loads.");
TARNEL_FIELDS(GlobalVariables, m_variables);

namespace {

// Also makes the declarations of a file known to the check of its machines (only classes with
// a check are made while a file is checked).
void CheckGlobals(const GlobalVariables& globals, reflect::Faults& faults) {
  std::set<std::string, std::less<>> names;
  for (const VariableDecl& d : globals.declarations())
    if (!names.insert(d.name).second) faults.Add("", "a second variable '" + d.name + "'");
}

}  // namespace

TARNEL_VALIDATE(GlobalVariables, CheckGlobals);

void GlobalVariables::OnCreate() {
  Declare(m_variables, sceneObject()->engine().Service<MachineService>().globals(),
          "global variables on '" + sceneObject()->name() + "'");
}

}  // namespace tarnel::fsm
