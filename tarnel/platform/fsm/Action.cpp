/*
 * Connects an action to its machine for completion, events and errors. Fail ends in Finish, and
 * Finish tells the machine only while the action's state is the active one.
 */
#include <tarnel/platform/fsm/Action.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/reflect/ClassInfo.h>
#include <tarnel/platform/fsm/Param.h>
#include <tarnel/platform/fsm/StateMachine.h>

namespace tarnel::fsm {

void Action::Finish() {
  if (m_finished) return;
  // Set before the machine is told, so a call that comes back here during OnActionFinished returns
  // at once.
  m_finished = true;
  if (m_machine && m_machine->activeState() == m_state) m_machine->OnActionFinished();
}

std::string_view Action::TypeName() const {
  // typeid on the object gives its most derived class, not Action.
  const reflect::ClassInfo* cls = reflect::Registry::Instance().FindClass(typeid(*this));
  return cls && cls->registered() ? std::string_view(cls->name()) : "Action";
}

bool Action::active() const {
  return !m_finished && m_machine && m_machine->activeState() == m_state;
}

SceneObject* Action::owner() const {
  return m_machine->sceneObject();
}

Engine& Action::engine() const {
  return owner()->engine();
}

void Action::SendEvent(const EventRef& event) const {
  if (!event.empty()) m_machine->SendEventId(event.id);
}

void Action::Fail(std::string_view message) {
  if (!m_errorLogged) {
    m_errorLogged = true;
    const std::string_view stateName = m_state ? std::string_view(m_state->name) : "?";
    Log::Error("Fsm", "machine '{}' state '{}' action {} '{}': {}",
               m_machine ? m_machine->displayName() : "?", stateName, m_index + 1,
               label.empty() ? TypeName() : std::string_view(label), message);
  }
  // Runs even when the error was logged before, so a repeated failure still finishes the action.
  Finish();
}

}  // namespace tarnel::fsm
