#pragma once

#include <string>
#include <utility>

#include <tarnel/platform/fsm/Variable.h>

namespace tarnel::fsm {

// An action parameter: a constant, or the name of a variable (machine-local first, then
// global) that supplies it. The machine binds the name once when it starts; reading and
// writing afterwards touch the variable directly.
template <typename T>
class Param {
 public:
  Param() = default;
  Param(T constant) : value(std::move(constant)) {}  // NOLINT: a constant reads as itself
  static Param Var(std::string name) {
    Param p;
    p.variable = std::move(name);
    return p;
  }

  T value{};             // used when no variable is named
  std::string variable;  // a variable's name; empty: the constant

  const T& Get() const { return m_bound ? VariableSlot<T>::Of(*m_bound) : value; }
  // Writes the variable when one is bound, else the constant.
  void Set(T v) { (m_bound ? VariableSlot<T>::Of(*m_bound) : value) = std::move(v); }
  bool usesVariable() const { return !variable.empty(); }
  Variable* bound() const { return m_bound; }

 private:
  friend class Binder;
  Variable* m_bound = nullptr;
};

// A parameter that must name a variable: where an action stores its result. Empty: the action
// does not store (writes are dropped). The name is the record's `value`, so scene data writes
// it as a plain text ("store": "roll").
template <typename T>
class VarRef {
 public:
  VarRef() = default;
  VarRef(std::string name) : value(std::move(name)) {}  // NOLINT: a name reads as itself
  VarRef(const char* name) : value(name) {}             // NOLINT

  std::string value;  // the variable's name
  const std::string& name() const { return value; }

  bool bound() const { return m_bound != nullptr; }
  Variable* get() const { return m_bound; }
  // The variable's value; the type's default when unbound.
  T Get() const { return m_bound ? VariableSlot<T>::Of(*m_bound) : T{}; }
  void Set(T v) const {
    if (m_bound) VariableSlot<T>::Of(*m_bound) = std::move(v);
  }

 private:
  friend class Binder;
  Variable* m_bound = nullptr;
};

// An event by name, bound to its engine-wide id. Empty: no event (sending it does nothing).
// The name is the record's `value`, so scene data writes it as a plain text ("event": "go").
struct EventRef {
  EventRef() = default;
  EventRef(std::string n) : value(std::move(n)) {}  // NOLINT: a name reads as itself
  EventRef(const char* n) : value(n) {}             // NOLINT

  std::string value;  // the event's name
  int id = -1;
  const std::string& name() const { return value; }
  bool empty() const { return id < 0; }
};

}  // namespace tarnel::fsm
