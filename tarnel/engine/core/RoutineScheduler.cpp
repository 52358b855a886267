/*
 * Keeps started coroutines in a list of entries and resumes the ones whose wait is over. A wait
 * begins in await_suspend, which writes its kind, frame and deadline into the promise of the
 * suspending coroutine; IsDue later reads them from the innermost child of an entry, and Step
 * resumes that child. Stopping only marks entries, and Collect destroys the marked ones. Resumed
 * code may call back into Start or Stop, so Step and the stop calls collect only when m_depth is
 * back at 0.
 */
#include <tarnel/engine/core/RoutineScheduler.h>

#include <algorithm>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/TimeState.h>

namespace tarnel {

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& promise = h.promise();
  const TimeState& time = Engine::Current().time();
  promise.wait = kind;
  promise.suspendFrame = time.frameCount;
  promise.until = std::move(until);
  // Deadlines are absolute readings of the matching clock: a GameTime wait of 2.5 begun at time 10
  // gets 12.5. The other kinds ignore the deadline.
  switch (kind) {
    case Routine::WaitKind::GameTime:
      promise.deadline = time.time + amount;
      break;
    case Routine::WaitKind::RealTime:
      promise.deadline = time.realTimeSinceStartUp + amount;
      break;
    default:
      promise.deadline = 0;
      break;
  }
}
}  // namespace detail

namespace {
// A routine that awaits another is held up by it, so the wait that counts is the one in the last
// promise of the child chain.
Routine::promise_type& Leaf(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().child) h = h.promise().child;
  return h.promise();
}
Routine::Handle LeafHandle(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed newest first so that a routine never outlives one it started.
  while (!m_entries.empty()) m_entries.pop_back();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  auto entry =
      std::make_unique<Entry>(Entry{m_nextId++, owner, std::move(name), std::move(routine)});
  // Entries live on the heap, so this pointer stays good when the first step starts more routines
  // and m_entries grows.
  Entry* raw = entry.get();
  m_entries.push_back(std::move(entry));
  // The id is taken before Step, which may already destroy the entry if the routine ends at once.
  RoutineHandle handle{raw->id};
  Step(*raw);
  return handle;
}

void RoutineScheduler::Step(Entry& entry) {
  // Collect passes over running entries, so a routine that stops itself does not lose its frame
  // while it executes.
  entry.running = true;
  ++m_depth;
  Routine::Handle leaf = LeafHandle(entry.routine.handle());
  // The old wait is cleared before resuming, since the resumed code may write a new one into the
  // same promise.
  leaf.promise().wait = Routine::WaitKind::None;
  leaf.promise().until = nullptr;
  leaf.resume();
  --m_depth;
  entry.running = false;
  Routine::Handle root = entry.routine.handle();
  if (root.done()) {
    // Rethrown only to read the message; the exception goes no further and the entry ends like any
    // finished routine.
    if (root.promise().exception) {
      try {
        std::rethrow_exception(root.promise().exception);
      } catch (const std::exception& e) {
        Log::Error("Routine", "routine '{}' ended by an exception: {}", entry.name, e.what());
      } catch (...) {
        Log::Error("Routine", "routine '{}' ended by an unknown exception", entry.name);
      }
    }
    entry.stopped = true;
  }
  // The entry may be gone after this call, so it must not be touched below.
  if (m_depth == 0) Collect();
}

void RoutineScheduler::Collect() {
  // Destroying a frame runs its locals' destructors, which may stop further routines; repeat
  // until nothing is left to collect. Newest frames go first.
  for (;;) {
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : m_entries)
      if (e->stopped && !e->running) dead.push_back(std::move(e));
    if (dead.empty()) return;
    // The moved-out slots must go before any frame is destroyed: a destructor that calls Stop
    // walks m_entries and dereferences each element.
    std::erase(m_entries, nullptr);
    // With the depth raised, such a Stop only marks entries, and the next pass of the loop picks
    // them up.
    ++m_depth;
    while (!dead.empty()) dead.pop_back();
    --m_depth;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : m_entries)
    if (e->id == handle.id) e->stopped = true;
  if (m_depth == 0) Collect();
}

// Stops every routine of this owner that has the name, as names need not be unique.
void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
  for (auto& e : m_entries)
    if (e->owner == owner && e->name == name) e->stopped = true;
  if (m_depth == 0) Collect();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : m_entries)
    if (e->owner == owner) e->stopped = true;
  if (m_depth == 0) Collect();
}

// A stopped entry can stay in the list until it is collected, so being found is not enough.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const auto& e) { return e->id == handle.id && !e->stopped; });
}

size_t RoutineScheduler::CountOwnedBy(const Component* owner) const {
  return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& e) {
    return e->owner == owner && !e->stopped;
  }));
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::IsDue(const Routine::promise_type& leaf, bool endOfFrame) const {
  using K = Routine::WaitKind;
  // A wait begun in frame 7 can end at the end of frame 7, whereas the check for the other kinds
  // below needs frame 8 or later.
  if (endOfFrame) return leaf.wait == K::EndOfFrame && leaf.suspendFrame <= m_time.frameCount;
  if (leaf.wait == K::EndOfFrame) return false;
  if (leaf.suspendFrame >= m_time.frameCount) return false;  // never twice in one frame
  switch (leaf.wait) {
    case K::None:
    case K::NextFrame:
      return true;
    case K::GameTime:
      return m_time.time >= leaf.deadline;
    case K::RealTime:
      return m_time.realTimeSinceStartUp >= leaf.deadline;
    case K::Until:
      // An empty predicate counts as fulfilled. A set one is called once per check, and not in the
      // frame in which the wait began.
      return !leaf.until || leaf.until();
    case K::EndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrame() {
  ResumePhase(false);
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumePhase(true);
}

void RoutineScheduler::ResumePhase(bool endOfFrame) {
  // Routines started during this phase already ran their first step, so only the entries that
  // existed when it began are looked at. Nothing is erased until the phase is over.
  const size_t count = m_entries.size();
  ++m_depth;
  for (size_t i = 0; i < count; ++i) {
    // Refers to the entry itself rather than its slot, so it survives growth of the vector during
    // Step.
    Entry& entry = *m_entries[i];
    // The stopped flag is tested at each turn because a routine resumed earlier in this pass may
    // have stopped this one.
    if (!entry.stopped && IsDue(Leaf(entry.routine.handle()), endOfFrame)) Step(entry);
  }
  --m_depth;
  Collect();
}

}  // namespace tarnel
