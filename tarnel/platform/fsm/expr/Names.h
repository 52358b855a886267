#pragma once

#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/platform/fsm/Variable.h>
#include <tarnel/platform/fsm/expr/Compile.h>

namespace tarnel::fsm::expr {

// What the name ("lane", "spot.x") means given the variable it names before any '.' (nullptr:
// there is none) and that variable's type: bool, int and float variables as themselves, a
// vector's x, y and z as floats; text and objects are refused.
Result<NameSlot> SlotOf(std::string_view name, Variable* variable, VariableType type);

// The part of a name before its '.', if any: the variable's own name.
std::string_view VariablePart(std::string_view name);

}  // namespace tarnel::fsm::expr
