/*
 * Stores variables in the order they were added, each in its own allocation, so growth of the
 * vector does not move a variable that an action has bound. The typed adders share one path: Add
 * finds or creates the entry, then the adder writes its value. An adder therefore overwrites a
 * variable that already exists with the same type.
 */
#include <tarnel/platform/fsm/Variable.h>

namespace tarnel::fsm {

std::string_view VariableTypeName(VariableType type) {
  switch (type) {
    case VariableType::Bool:
      return "bool";
    case VariableType::Int:
      return "int";
    case VariableType::Float:
      return "float";
    case VariableType::Text:
      return "text";
    case VariableType::Vector:
      return "vector";
    case VariableType::Object:
      return "object";
  }
  // Reached only by a value outside the enum, such as one cast from a bad integer.
  return "?";
}

Variable* VariableSet::Add(std::string name, VariableType type) {
  // The type is part of the match because bound code picks the value member by type; handing back
  // a variable of another type would let it use the wrong member.
  if (Variable* existing = Find(name)) return existing->type == type ? existing : nullptr;
  auto variable = std::make_unique<Variable>();
  variable->name = std::move(name);
  variable->type = type;
  m_variables.push_back(std::move(variable));
  return m_variables.back().get();
}

// Variable sets are small (a machine has a handful), and lookups happen only when machines
// bind, so a scan beats keeping a second index in step.
Variable* VariableSet::Find(std::string_view name) const {
  for (const auto& v : m_variables)
    if (v->name == name) return v.get();
  return nullptr;
}

Variable* VariableSet::AddBool(std::string name, bool value) {
  Variable* v = Add(std::move(name), VariableType::Bool);
  if (v) v->boolValue = value;
  return v;
}
// After AddInt("hp", 5), AddInt("hp", 9) returns the same variable, now 9. AddFloat("hp", 1) then
// returns nullptr and the 9 stays.
Variable* VariableSet::AddInt(std::string name, int32_t value) {
  Variable* v = Add(std::move(name), VariableType::Int);
  if (v) v->intValue = value;
  return v;
}
Variable* VariableSet::AddFloat(std::string name, float value) {
  Variable* v = Add(std::move(name), VariableType::Float);
  if (v) v->floatValue = value;
  return v;
}
Variable* VariableSet::AddText(std::string name, std::u16string value) {
  Variable* v = Add(std::move(name), VariableType::Text);
  if (v) v->textValue = std::move(value);
  return v;
}
Variable* VariableSet::AddVector(std::string name, Vector3 value) {
  Variable* v = Add(std::move(name), VariableType::Vector);
  if (v) v->vectorValue = value;
  return v;
}
Variable* VariableSet::AddObject(std::string name, Object* value) {
  Variable* v = Add(std::move(name), VariableType::Object);
  if (v) v->objectValue = value;
  return v;
}

}  // namespace tarnel::fsm
