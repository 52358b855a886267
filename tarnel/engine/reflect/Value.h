#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <tarnel/engine/core/Math.h>

namespace tarnel {
class SceneObject;
class Component;
}  // namespace tarnel

namespace tarnel::reflect {

struct Value;
using ValueList = std::vector<Value>;

// A field's or an operation argument's value, as scene data and property setters carry it.
// Enums travel as their integer (or as their name in a text, which setters also accept);
// resources as their resource path (a text); references as raw pointers to live objects.
struct Value {
  using Data = std::variant<std::monostate, bool, int32_t, float, std::string, std::u16string,
                            Color, Vector2, Vector3, SceneObject*, Component*, ValueList>;
  Data data;

  Value() = default;
  Value(bool v) : data(v) {}                       // NOLINT: values convert implicitly
  Value(int32_t v) : data(v) {}                    // NOLINT
  Value(float v) : data(v) {}                      // NOLINT
  Value(std::string v) : data(std::move(v)) {}     // NOLINT
  Value(const char* v) : data(std::string(v)) {}   // NOLINT
  Value(std::u16string v) : data(std::move(v)) {}  // NOLINT
  Value(Color v) : data(v) {}                      // NOLINT
  Value(Vector2 v) : data(v) {}                    // NOLINT
  Value(Vector3 v) : data(v) {}                    // NOLINT
  Value(SceneObject* v) : data(v) {}               // NOLINT
  Value(Component* v) : data(v) {}                 // NOLINT
  Value(ValueList v) : data(std::move(v)) {}       // NOLINT

  bool empty() const { return std::holds_alternative<std::monostate>(data); }
  template <typename T>
  bool Is() const {
    return std::holds_alternative<T>(data);
  }
  template <typename T>
  const T* As() const {
    return std::get_if<T>(&data);
  }
  // "bool", "int", "float", "text", ... for messages.
  const char* kindName() const;

  friend bool operator==(const Value& a, const Value& b) { return a.data == b.data; }
};

}  // namespace tarnel::reflect
