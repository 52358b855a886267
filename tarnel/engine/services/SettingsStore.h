#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <tarnel/base/Result.h>

namespace tarnel {

class Engine;
namespace detail {
struct SettingsDb;
}

enum class SettingType { Int, Float, Text };

// ReadOnly never creates, changes, or moves a file: for commands that only look.
enum class SettingsAccess { ReadWrite, ReadOnly };

// A stored value: a 32-bit integer, a float or a UTF-8 text.
using SettingValue = std::variant<int32_t, float, std::string>;

struct SettingEntry {
  std::string key;
  SettingValue value;
  SettingType type() const { return static_cast<SettingType>(value.index()); }
};

// "int", "float" or "text".
std::string_view SettingTypeName(SettingType type);

// The game's stored settings: integers, floats and texts by key, in an SQLite file.
//
// Every write is its own transaction, committed before the call returns, in WAL mode with
// synchronous=FULL: a process killed (or a machine losing power) at any moment leaves each key
// holding either its old or its new value, and a write that succeeded survives both.
//
// Reading a key that holds another type gives the caller's default, as reading a missing key
// does: a stored float is never reinterpreted as an integer.
//
// Opening never fails. A file that is not a database or fails its quick check is renamed
// aside (settings.db.damaged-YYYYMMDD-HHMMSS, kept, never deleted) and a fresh one started
// with every row that still reads from the damaged one; a log line gives the count. A sound
// SQLite file that is not a settings file (another program's tables) is refused and left as it
// is. A file that cannot be opened for writing (locked, read-only folder or file) is left in
// place; the settings are then read from it read-only if possible, else kept in memory for this
// run, and every refused write fails. With SettingsAccess::ReadOnly nothing is ever
// written, created or moved: a damaged file's readable rows are shown from memory. Writes that fail
// (disk full, read-only, locked by another process for longer than a short wait) return a failed
// Result saying why; the previous value stays.
class SettingsStore {
 public:
  // The engine's settings: <dataFolder>/settings.db.
  explicit SettingsStore(Engine& engine);
  // A settings file at any path (tools and tests).
  explicit SettingsStore(const std::filesystem::path& file,
                         SettingsAccess access = SettingsAccess::ReadWrite);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The stored value of any type, or none for a missing key.
  std::optional<SettingValue> Get(std::string_view key) const;

  // Fails, saying why, when the value could not be stored; the previous value stays. A float
  // that is not a number cannot be stored. The caller logs a failure (StoredSettings does).
  Result<void> SetInt(std::string_view key, int32_t value);
  Result<void> SetFloat(std::string_view key, float value);
  Result<void> SetString(std::string_view key, std::string_view value);
  Result<void> Set(std::string_view key, const SettingValue& value);
  // Stores every entry in one transaction: all of them or (on a failure) none.
  Result<void> SetAll(const std::vector<SettingEntry>& entries);

  bool HasKey(std::string_view key) const;
  // True when the key existed and was removed; false when it was absent or the delete failed
  // (logged).
  bool DeleteKey(std::string_view key);
  // Every key in key order.
  std::vector<SettingEntry> List() const;

  const std::filesystem::path& path() const { return m_path; }
  // False when the settings live only in memory or read-only for this run.
  bool persistent() const;
  // Writes committed through this store so far. A host whose files live in memory until it
  // copies them out (the browser's IndexedDB) copies them when this changes.
  uint64_t commits() const { return m_commits; }

 private:
  void Restore(const std::map<std::string, SettingValue>& rows);

  std::filesystem::path m_path;
  std::unique_ptr<detail::SettingsDb> m_store;
  uint64_t m_commits = 0;
};

}  // namespace tarnel
