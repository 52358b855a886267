/*
 * Keeps a bounded queue of sound starts: an addition past the limit drops the oldest entry.
 */
#include <tarnel/platform/audio/SoundLog.h>

namespace tarnel {

void SoundLog::Add(double time, std::string_view name, bool music, float volume) {
  m_entries.push_back({.sequence = ++m_last,
                       .time = time,
                       .name = std::string(name),
                       .music = music,
                       .volume = volume});
  if (m_entries.size() > kKept) m_entries.pop_front();
}

// Searches oldest first, so passing a found entry's sequence plus one gives the next start of that
// name.
const SoundStart* SoundLog::Find(std::string_view name, uint64_t from) const {
  for (const SoundStart& entry : m_entries)
    if (entry.sequence >= from && entry.name == name) return &entry;
  return nullptr;
}

}  // namespace tarnel
