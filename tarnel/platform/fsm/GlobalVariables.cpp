#include <tarnel/platform/fsm/GlobalVariables.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/MachineService.h>

namespace tarnel::fsm {

TARNEL_COMPONENT(GlobalVariables, Component);
TARNEL_FIELDS(GlobalVariables, m_variables);

void GlobalVariables::OnCreate() {
  Declare(m_variables, sceneObject()->engine().Service<MachineService>().globals(),
          "global variables on '" + sceneObject()->name() + "'");
}

}  // namespace tarnel::fsm
