#include <tarnel/platform/fsm/Binder.h>

#include <fmt/format.h>

#include <tarnel/platform/fsm/MachineService.h>

namespace tarnel::fsm {

void Binder::Bind(ObjectParam& param, std::string_view what) {
  param.m_named = !param.variable.empty() || param.value != nullptr;
  if (!param.variable.empty()) param.m_bound = Lookup(param.variable, VariableType::Object, what);
}

void Binder::Bind(EventRef& event) {
  event.id = event.value.empty() ? -1 : m_machine.service().EventId(event.value);
}

Variable* Binder::Any(std::string_view name, std::string_view what) {
  Variable* v = m_machine.FindVariable(name);
  if (!v) Error(what, fmt::format("no variable '{}'", name));
  return v;
}

Variable* Binder::Lookup(std::string_view name, VariableType type, std::string_view what) {
  Variable* v = Any(name, what);
  if (v && v->type != type) {
    Error(what, fmt::format("variable '{}' is {}, not {}", name, VariableTypeName(v->type),
                            VariableTypeName(type)));
    return nullptr;
  }
  return v;
}

void Binder::Error(std::string_view what, std::string_view message) {
  m_ok = false;
  m_action.Fail(fmt::format("{}: {}", what, message));
}

}  // namespace tarnel::fsm
