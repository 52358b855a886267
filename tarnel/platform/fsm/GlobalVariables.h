#pragma once

#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/reflect/Reflected.h>
#include <tarnel/platform/fsm/VariableDecl.h>

namespace tarnel::fsm {

// Declares global variables (shared by every machine of the engine) from scene data. At
// OnCreate each declared variable is added to the engine's globals unless one of that name
// exists: globals outlive scenes, so a scene loaded again does not reset them.
class GlobalVariables : public Component {
  TARNEL_REFLECTED(GlobalVariables);

 public:
  std::vector<VariableDecl>& declarations() { return m_variables; }
  const std::vector<VariableDecl>& declarations() const { return m_variables; }

 protected:
  void OnCreate() override;

 private:
  std::vector<VariableDecl> m_variables;
};

}  // namespace tarnel::fsm
