#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/core/Routine.h>

namespace tarnel {

class Component;
struct TimeState;

// Owns every running routine of an engine and resumes them at the frame's routine points.
// See Routine.h for the contract. Main thread only.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : m_time(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; a routine that ends there is not kept.
  RoutineHandle Start(Component* owner, Routine routine, std::string name);
  // Stopping a routine that is running right now (it stops itself) takes effect when it next
  // suspends; it is never resumed again.
  void Stop(RoutineHandle handle);
  void Stop(const Component* owner, std::string_view name);
  void StopAll(const Component* owner);

  bool IsRunning(RoutineHandle handle) const;
  size_t CountOwnedBy(const Component* owner) const;
  size_t Count() const;

  void ResumeFrame();       // routine phase after OnFrame
  void ResumeEndOfFrame();  // after drawing

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    std::string name;
    Routine routine;
    bool stopped = false;
    bool running = false;
  };

  void Step(Entry& entry);
  void ResumePhase(bool endOfFrame);
  bool IsDue(const Routine::promise_type& leaf, bool endOfFrame) const;
  void Collect();

  const TimeState& m_time;
  std::vector<std::unique_ptr<Entry>> m_entries;
  uint64_t m_nextId = 1;
  int m_depth = 0;  // nesting of Step calls; entries are compacted only at depth 0
};

}  // namespace tarnel
