#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel::fsm {

// The value types a machine variable can hold.
enum class VariableType { Bool, Int, Float, Text, Vector, Object };

std::string_view VariableTypeName(VariableType type);

// A named, typed value of a machine (local) or of the engine (global). Actions bind to a
// variable once, when their machine starts, and then read and write it directly.
// An object variable holds a weak reference: it reads null once its object is destroyed.
struct Variable {
  std::string name;
  VariableType type = VariableType::Bool;
  bool boolValue = false;
  int32_t intValue = 0;
  float floatValue = 0;
  std::u16string textValue;
  Vector3 vectorValue;
  Ref<Object> objectValue;
};

// Maps each C++ value type to its variable type and member, so typed code reads one variable
// kind without a switch.
template <typename T>
struct VariableSlot;
template <>
struct VariableSlot<bool> {
  static constexpr VariableType type = VariableType::Bool;
  static bool& Of(Variable& v) { return v.boolValue; }
};
template <>
struct VariableSlot<int32_t> {
  static constexpr VariableType type = VariableType::Int;
  static int32_t& Of(Variable& v) { return v.intValue; }
};
template <>
struct VariableSlot<float> {
  static constexpr VariableType type = VariableType::Float;
  static float& Of(Variable& v) { return v.floatValue; }
};
template <>
struct VariableSlot<std::u16string> {
  static constexpr VariableType type = VariableType::Text;
  static std::u16string& Of(Variable& v) { return v.textValue; }
};
template <>
struct VariableSlot<Vector3> {
  static constexpr VariableType type = VariableType::Vector;
  static Vector3& Of(Variable& v) { return v.vectorValue; }
};
template <>
struct VariableSlot<Ref<Object>> {
  static constexpr VariableType type = VariableType::Object;
  static Ref<Object>& Of(Variable& v) { return v.objectValue; }
};

// An ordered set of variables with unique names. Variables keep their address for the set's
// life, so bound actions may hold pointers to them.
class VariableSet {
 public:
  // Adds a variable, or returns the existing one of that name when its type matches; a name
  // already used with another type returns nullptr (the caller reports it).
  Variable* Add(std::string name, VariableType type);
  Variable* Find(std::string_view name) const;
  size_t size() const { return m_variables.size(); }
  Variable& at(size_t index) const { return *m_variables[index]; }

  Variable* AddBool(std::string name, bool value);
  Variable* AddInt(std::string name, int32_t value);
  Variable* AddFloat(std::string name, float value);
  Variable* AddText(std::string name, std::u16string value);
  Variable* AddVector(std::string name, Vector3 value);
  Variable* AddObject(std::string name, Object* value);

 private:
  std::vector<std::unique_ptr<Variable>> m_variables;
};

}  // namespace tarnel::fsm
