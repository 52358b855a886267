/*
 * Gives the machines of one engine shared event ids, and keeps the list through which a broadcast
 * reaches them in the order they registered.
 */
#include <tarnel/platform/fsm/MachineService.h>

#include <algorithm>
#include <chrono>

#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/platform/fsm/StateMachine.h>

namespace tarnel::fsm {

MachineService::MachineService(Engine&)
    : m_random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
  // Has to be the first name entered: the table is still empty, so it gets id 0, the value of the
  // FINISHED constant.
  EventId("FINISHED");
  logTransitions = StoredSettings::GetInt(kLogTransitionsKey, 0) == 1;
}

int MachineService::EventId(std::string_view name) {
  if (auto it = m_eventIds.find(name); it != m_eventIds.end()) return it->second;
  // The id is the name's index in m_eventNames, so names may only be appended.
  const int id = static_cast<int>(m_eventNames.size());
  m_eventNames.emplace_back(name);
  m_eventIds.emplace(std::string(name), id);
  return id;
}

void MachineService::Broadcast(int eventId) {
  // By index and up to the count at the start: a receiver may make or destroy machines.
  const size_t count = m_machines.size();
  for (size_t i = 0; i < count && i < m_machines.size(); ++i)
    if (StateMachine* m = m_machines[i]; m && m->isLive()) m->SendEventId(eventId);
}

void MachineService::Register(StateMachine* machine) {
  m_machines.push_back(machine);
}

void MachineService::Unregister(StateMachine* machine) {
  std::erase(m_machines, machine);
}

}  // namespace tarnel::fsm
