#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tarnel {

// One sound that started: an effect, or the music loop.
struct SoundStart {
  uint64_t sequence = 0;  // 1 for the first sound of the engine's life, then counting up
  double time = 0;        // real seconds since start-up
  std::string name;
  bool music = false;
  float volume = 1;  // the volume it was played with, 0..1 (before the master volume)
};

// The sounds started in this engine, oldest first, for tests, play scripts and tools. The last
// kKept are kept; sequence numbers go on counting past them.
class SoundLog {
 public:
  static constexpr size_t kKept = 1000;

  void Add(double time, std::string_view name, bool music, float volume);
  const std::deque<SoundStart>& entries() const { return m_entries; }
  uint64_t lastSequence() const { return m_last; }
  // The first kept start of `name` with a sequence of `from` or later, or nullptr.
  const SoundStart* Find(std::string_view name, uint64_t from) const;

 private:
  std::deque<SoundStart> m_entries;
  uint64_t m_last = 0;
};

}  // namespace tarnel
