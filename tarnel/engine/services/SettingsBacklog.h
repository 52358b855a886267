#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Result.h>
#include <tarnel/engine/services/SettingsStore.h>

namespace tarnel {

class Engine;

// The game's writes of stored settings, so that a write the store refuses (a full disk, a
// file that went read-only, another process's lock) loses nothing: the values are kept in
// memory, read back from here in place of the stored ones, and written again from the frame
// loop, the pause between tries doubling from kFirstPause to kLongestPause, until the store
// takes them. While anything waits, later writes join it and are written with it, in one
// transaction, so that the file never holds a newer value beside an older one of the same
// save. Each try is one write that fails or succeeds at once: the frame is never held up
// longer than the store's short lock wait. A last try is made when the engine goes.
// Main thread only (engine.Service<SettingsBacklog>(); StoredSettings uses it).
class SettingsBacklog {
 public:
  static constexpr double kFirstPause = 0.5;   // seconds of real time
  static constexpr double kLongestPause = 30;  // seconds of real time

  explicit SettingsBacklog(Engine& engine);
  ~SettingsBacklog();
  SettingsBacklog(const SettingsBacklog&) = delete;
  SettingsBacklog& operator=(const SettingsBacklog&) = delete;

  // Stores `entries` together. A failure (returned, for the caller to log) keeps them here;
  // so does a write while others wait, which returns Ok.
  Result<void> Write(std::vector<SettingEntry> entries);
  // The value written last for `key`: a waiting one, else the stored one.
  std::optional<SettingValue> Get(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  size_t waiting() const { return m_waiting.size(); }

  // The frame hook: tries again when the pause is over.
  void Advance();

 private:
  Result<void> Flush();

  Engine& m_engine;
  SettingsStore& m_store;
  std::map<std::string, SettingValue, std::less<>> m_waiting;
  double m_nextTry = 0;
  double m_pause = kFirstPause;
};

}  // namespace tarnel
