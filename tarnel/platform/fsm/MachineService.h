#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tarnel/platform/fsm/Variable.h>

namespace tarnel {
class Engine;
}

namespace tarnel::fsm {

class StateMachine;

// What the machines of one engine share, as an engine service
// (`engine.Service<MachineService>()`): the global variables, the table of event names, the
// list of live machines (for broadcasts), the transition log switch and the random source of
// the random actions.
class MachineService {
 public:
  // The event every machine sends itself when all actions of its state have finished.
  static constexpr int FINISHED = 0;
  // Stored setting (integer, 1 = on) read when the service is made: log every transition.
  static constexpr const char* kLogTransitionsKey = "fsm.logTransitions";

  explicit MachineService(Engine& engine);
  MachineService(const MachineService&) = delete;
  MachineService& operator=(const MachineService&) = delete;

  // Variables shared by every machine of the engine; a machine's own variable of the same
  // name hides a global one.
  VariableSet& globals() { return m_globals; }

  // The id of an event name, made on first use; ids are small and stable for the engine's
  // life. "FINISHED" is id 0.
  int EventId(std::string_view name);
  const std::string& EventName(int id) const { return m_eventNames[static_cast<size_t>(id)]; }

  // Sends the event to every live machine whose object is active and that is enabled, in the
  // order the machines were made. Machines made during the broadcast do not receive it.
  void Broadcast(int eventId);
  void Broadcast(std::string_view eventName) { Broadcast(EventId(eventName)); }

  // Log every transition of every machine (a machine can also ask for its own).
  bool logTransitions = false;

  // The random source of the random actions; seeded from the clock unless a test seeds it.
  std::mt19937& random() { return m_random; }
  void Seed(uint32_t seed) { m_random.seed(seed); }

  const std::vector<StateMachine*>& machines() const { return m_machines; }

 private:
  friend class StateMachine;
  void Register(StateMachine* machine);
  void Unregister(StateMachine* machine);

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  VariableSet m_globals;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_eventIds;
  std::vector<std::string> m_eventNames;
  std::vector<StateMachine*> m_machines;
  std::mt19937 m_random;
};

}  // namespace tarnel::fsm
