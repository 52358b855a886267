/*
 * Holds setting writes that the store refused and repeats them from the end of the frame until
 * they succeed. Write, Advance and Flush share m_waiting: while it is empty, writes go straight to
 * the store, and otherwise they join it. Reads look there before the store.
 */
#include <tarnel/engine/services/SettingsBacklog.h>

#include <algorithm>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>

namespace tarnel {

// The store is made first, so that it is still there when this goes.
SettingsBacklog::SettingsBacklog(Engine& engine)
    : m_engine(engine), m_store(engine.Service<SettingsStore>()) {
  m_engine.AddFrameHook(FramePhase::EndFrame, [this] { Advance(); });
}

SettingsBacklog::~SettingsBacklog() {
  if (m_waiting.empty()) return;
  // Flush empties the map on success alone, so the count logged here is what was lost.
  if (Result<void> flushed = Flush(); !flushed)
    Log::Error("Settings", "{} setting(s) could not be stored before the end: {}", m_waiting.size(),
               flushed.error().message);
}

Result<void> SettingsBacklog::Write(std::vector<SettingEntry> entries) {
  if (m_waiting.empty()) {
    Result<void> written = m_store.SetAll(entries);
    if (written) return written;
    for (SettingEntry& entry : entries) m_waiting[entry.key] = std::move(entry.value);
    m_pause = kFirstPause;
    m_nextTry = m_engine.time().realTimeSinceStartUp + m_pause;
    return Fail(written.error().message + "; kept in memory and written again later");
  }
  // A newer value replaces the waiting one for its key; the time of the next try stays as it was.
  for (SettingEntry& entry : entries) m_waiting[entry.key] = std::move(entry.value);
  return Ok();
}

std::optional<SettingValue> SettingsBacklog::Get(std::string_view key) const {
  if (auto found = m_waiting.find(key); found != m_waiting.end()) return found->second;
  return m_store.Get(key);
}

bool SettingsBacklog::HasKey(std::string_view key) const {
  return m_waiting.contains(key) || m_store.HasKey(key);
}

void SettingsBacklog::DeleteKey(std::string_view key) {
  // A value left waiting would bring the key back at the next flush.
  if (auto found = m_waiting.find(key); found != m_waiting.end()) m_waiting.erase(found);
  m_store.DeleteKey(key);
}

void SettingsBacklog::Advance() {
  if (m_waiting.empty() || m_engine.time().realTimeSinceStartUp < m_nextTry) return;
  // Counted now, since a successful Flush clears the map.
  const size_t count = m_waiting.size();
  if (Flush()) {
    Log::Info("Settings", "stored {} setting(s) that had waited in memory", count);
    return;
  }
  // Repeated failures give pauses of 0.5, 1, 2, 4, 8, 16 and then 30 seconds, as 32 is capped.
  m_pause = std::min(m_pause * 2, kLongestPause);
  m_nextTry = m_engine.time().realTimeSinceStartUp + m_pause;
}

Result<void> SettingsBacklog::Flush() {
  std::vector<SettingEntry> entries;
  entries.reserve(m_waiting.size());
  for (const auto& [key, value] : m_waiting) entries.push_back({key, value});
  TARNEL_TRY_VOID(m_store.SetAll(entries));
  m_waiting.clear();
  return Ok();
}

}  // namespace tarnel
