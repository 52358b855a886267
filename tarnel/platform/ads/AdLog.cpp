/*
 * Stamps each ad event with real time, prints it when live and keeps it in a bounded queue that
 * Count searches.
 */
#include <tarnel/platform/ads/AdLog.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/StoredSettings.h>

namespace tarnel {

AdLog::AdLog(Engine& engine) : m_engine(engine) {
  m_live = StoredSettings::GetInt("ads.log", 0) == 1;
}

void AdLog::Add(std::string message) {
  std::string line = fmt::format("{:8.3f} {}", m_engine.time().realTimeSinceStartUp, message);
  if (m_live) Log::Info("Ads", "{}", line);
  // Dropping the oldest line first keeps the queue at 2000 lines at most.
  if (m_lines.size() == kKeptLines) m_lines.pop_front();
  m_lines.push_back(std::move(line));
}

// Counts lines, not occurrences: a line containing the fragment twice adds one.
size_t AdLog::Count(std::string_view fragment) const {
  size_t count = 0;
  for (const std::string& line : m_lines)
    if (line.find(fragment) != std::string::npos) ++count;
  return count;
}

}  // namespace tarnel
