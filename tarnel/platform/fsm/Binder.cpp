/*
 * Resolves names against a running machine or a file check: each constructor sets one of the two
 * pointers, and the lookups choose by `m_check`. Failures meet in Error, which clears ok() and
 * words the text alike for both.
 */
#include <tarnel/platform/fsm/Binder.h>

#include <fmt/format.h>

#include <tarnel/platform/fsm/MachineCheck.h>
#include <tarnel/platform/fsm/MachineService.h>

namespace tarnel::fsm {

void Binder::Bind(ObjectParam& param, std::string_view what) {
  // Records that something is named even if the lookup then fails.
  param.m_named = !param.variable.empty() || param.value != nullptr;
  if (!param.variable.empty()) param.m_bound = Lookup(param.variable, VariableType::Object, what);
}

void Binder::Bind(EventRef& event) {
  // An unnamed event gets -1 and is no error; neither the check nor the service is asked.
  if (event.value.empty())
    event.id = -1;
  else
    event.id =
        m_check ? m_check->SentToSelf(event.value) : m_machine->service().EventId(event.value);
}

void Binder::BindOutgoing(EventRef& event) {
  if (event.value.empty())
    event.id = -1;
  else
    event.id =
        m_check ? m_check->SentElsewhere(event.value) : m_machine->service().EventId(event.value);
}

Variable* Binder::Find(std::string_view name) const {
  return m_check ? m_check->FindVariable(name) : m_machine->FindVariable(name);
}

Variable* Binder::Any(std::string_view name, std::string_view what) {
  Variable* v = Find(name);
  if (!v) Error(what, fmt::format("no variable '{}'", name));
  return v;
}

const reflect::Referent* Binder::Named(const ObjectParam& param) const {
  return m_check ? m_check->Named(param) : nullptr;
}

const reflect::Referent* Binder::Given(const ObjectParam& param) const {
  return m_check ? m_check->Given(param) : nullptr;
}

Variable* Binder::Lookup(std::string_view name, VariableType type, std::string_view what) {
  Variable* v = Any(name, what);
  // Any has already reported a missing variable, so null passes through without a second error.
  if (v && v->type != type) {
    Error(what, fmt::format("variable '{}' is {}, not {}", name, VariableTypeName(v->type),
                            VariableTypeName(type)));
    return nullptr;
  }
  return v;
}

void Binder::Error(std::string_view what, std::string_view message) {
  m_ok = false;
  const std::string text = fmt::format("{}: {}", what, message);
  // A check receives each error, while Fail logs only the action's first and also finishes the
  // action.
  if (m_check)
    m_check->Error(text);
  else
    m_action.Fail(text);
}

}  // namespace tarnel::fsm
