/*
 * Resolves a name used in an expression to a slot with a value type, a variable pointer and, for a
 * vector component, an axis. The caller supplies the variable and its type; SlotOf never
 * dereferences the pointer, so null works for a check of the text alone. VariablePart supplies the
 * bare name for failure messages.
 */
#include <tarnel/platform/fsm/expr/Names.h>

#include <fmt/format.h>

namespace tarnel::fsm::expr {

std::string_view VariablePart(std::string_view name) {
  // Without a dot, find gives npos and substr returns the whole name.
  return name.substr(0, name.find('.'));
}

Result<NameSlot> SlotOf(std::string_view name, Variable* variable, VariableType type) {
  const std::string_view base = VariablePart(name);
  const size_t dot = name.find('.');
  NameSlot slot;
  slot.variable = variable;
  if (dot != std::string_view::npos) {
    // Only the first dot splits, so "spot.x.y" asks for the axis "x.y" and is refused.
    const std::string_view axis = name.substr(dot + 1);
    if (type != VariableType::Vector)
      return Fail(
          fmt::format("'{}' is {}; only a vector has .x, .y and .z", base, VariableTypeName(type)));
    if (axis != "x" && axis != "y" && axis != "z")
      return Fail(fmt::format("a vector has .x, .y and .z, not .{}", axis));
    slot.type = ValueType::Float;
    slot.axis = axis == "x" ? 0 : axis == "y" ? 1 : 2;
    return slot;
  }
  switch (type) {
    case VariableType::Bool:
      slot.type = ValueType::Bool;
      return slot;
    case VariableType::Int:
      slot.type = ValueType::Int;
      return slot;
    case VariableType::Float:
      slot.type = ValueType::Float;
      return slot;
    case VariableType::Vector:
      return Fail(
          fmt::format("'{0}' is a vector; name one of its parts ({0}.x, {0}.y, {0}.z)", base));
    case VariableType::Text:
    case VariableType::Object:
      break;
  }
  return Fail(
      fmt::format("'{}' is {}; expressions take bool, int and float variables and a "
                  "vector's x, y, z",
                  base, VariableTypeName(type)));
}

}  // namespace tarnel::fsm::expr
