#include <tarnel/engine/services/SettingsStore.h>

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <map>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStoreSqlite.h>

namespace tarnel {

std::string_view SettingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Int:
      return "int";
    case SettingType::Float:
      return "float";
    case SettingType::Text:
      return "text";
  }
  return "?";
}

namespace {

namespace fs = std::filesystem;

// The CHECK keeps the value column to the three kinds the game knows, so a file edited with
// another tool cannot hold a value that no getter could return.
constexpr std::string_view kSchema =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'real', 'text'))"
    ") WITHOUT ROWID";
// Marks a file this engine created ("TRNL"); files from before the mark carry 0.
constexpr int32_t kApplicationId = 0x54524E4C;

// Long enough to ride out another process's single write (the settings CLI while the game
// runs), short enough not to freeze a frame noticeably.
constexpr int kBusyTimeoutMs = 250;

enum class Outcome {
  Ok,
  Damaged,  // not a database, or fails its check: set aside and replaced
  Foreign,  // a sound database that is not a settings file: refused and left alone
  Failed,   // cannot be opened as asked (locked, read-only, unreadable)
};

enum class Mode { Write, Read, Memory };

bool IsDamageCode(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a constant statement to completion and returns the first column of each row.
int RunAll(sqlite3* db, std::string_view sql, std::vector<std::string>* rows = nullptr) {
  SqliteStatement statement = SqliteStatement::Prepare(db, sql);
  if (!statement) return sqlite3_errcode(db);
  auto scope = statement.Use();
  int rc;
  while ((rc = sqlite3_step(scope.get())) == SQLITE_ROW) {
    if (rows) {
      const unsigned char* text = sqlite3_column_text(scope.get(), 0);
      rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

}  // namespace

namespace detail {
struct SettingsDb {
  // Declared first so that it is closed after the statements below are finalised.
  SqliteConnection db;
  SqliteStatement get;
  SqliteStatement set;
  SqliteStatement has;
  SqliteStatement remove;
  SqliteStatement list;
  bool persistent = false;
};
}  // namespace detail

namespace {

using detail::SettingsDb;

struct Opened {
  std::unique_ptr<SettingsDb> store;
  Outcome outcome = Outcome::Failed;
  std::string reason;
};

Opened Refused(int code, std::string reason) {
  return {nullptr, IsDamageCode(code) ? Outcome::Damaged : Outcome::Failed, std::move(reason)};
}

// A file URI for `path`: the characters a URI gives a meaning to are escaped.
std::string FileUri(const std::string& path, std::string_view query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  uri += '?';
  uri += query;
  return uri;
}

// The ways to read a file without writing to it. A read-only connection to a write-ahead-logged
// file makes the log's index file beside it, or fails where the folder is read-only. Without a
// log file beside it (no writer is active, nothing waits to be replayed) the file is read as
// it stands (immutable), which makes nothing; with one, the log is read too.
std::vector<std::string_view> ReadQueries(const std::string& name) {
  std::error_code ec;
  if (fs::exists(name + "-wal", ec)) return {"mode=ro", "mode=ro&immutable=1"};
  return {"mode=ro&immutable=1", "mode=ro"};
}

// Connects to `name` as `mode` asks.
int Connect(const std::string& name, Mode mode, SqliteConnection& connection) {
  if (mode != Mode::Read) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (mode == Mode::Memory) flags |= SQLITE_OPEN_MEMORY;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    connection = SqliteConnection(raw);
    return rc;
  }
  int rc = SQLITE_CANTOPEN;
  for (std::string_view query : ReadQueries(name)) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(FileUri(name, query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         nullptr);
    connection = SqliteConnection(raw);
    if (rc == SQLITE_OK) rc = RunAll(raw, "SELECT count(*) FROM sqlite_schema");
    if (rc == SQLITE_OK || IsDamageCode(rc)) break;
  }
  return rc;
}

int32_t IntPragma(sqlite3* db, std::string_view sql) {
  std::vector<std::string> rows;
  if (RunAll(db, sql, &rows) != SQLITE_OK || rows.empty()) return 0;
  return static_cast<int32_t>(std::strtol(rows[0].c_str(), nullptr, 10));
}

// What the file holds: nothing yet (a new file), the settings table, or something else.
enum class Contents { Empty, OurTable, Other };

Contents Inspect(sqlite3* db, std::string& reason) {
  const int32_t id = IntPragma(db, "PRAGMA application_id");
  const bool ours = id == 0 || id == kApplicationId;
  if (ours && IntPragma(db, "SELECT count(*) FROM sqlite_schema") == 0) return Contents::Empty;
  std::vector<std::string> columns;
  RunAll(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", &columns);
  if (ours && columns == std::vector<std::string>{"key", "value"}) return Contents::OurTable;
  std::vector<std::string> tables;
  RunAll(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", &tables);
  reason = fmt::format("not a settings file: application id {:#x}, tables: {}", id,
                       tables.empty() ? "none" : fmt::format("{}", fmt::join(tables, ", ")));
  return Contents::Other;
}

Opened OpenStore(const std::string& name, Mode mode) {
  auto store = std::make_unique<SettingsDb>();
  int rc = Connect(name, mode, store->db);
  if (rc != SQLITE_OK) return Refused(rc, store->db.ErrorText());
  sqlite3* db = store->db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // The first statement that reads the file is what detects a file that is not a database.
  std::vector<std::string> check;
  rc = RunAll(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return Refused(rc, store->db.ErrorText());
  if (check.size() != 1 || check[0] != "ok")
    return {nullptr, Outcome::Damaged,
            "quick check: " + (check.empty() ? std::string("no answer") : check[0])};

  // Another program's database is never given a settings table.
  std::string foreign;
  const Contents contents = Inspect(db, foreign);
  if (contents == Contents::Other) return {nullptr, Outcome::Foreign, foreign};
  if (mode == Mode::Read && contents == Contents::Empty) {
    // An empty file read-only: no settings, as if there were no file.
    return OpenStore(":memory:", Mode::Memory);
  }

  const bool writable = mode != Mode::Read;
  const bool inMemory = mode == Mode::Memory;
  if (writable) {
    std::vector<std::string> mode;
    rc = RunAll(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return Refused(rc, store->db.ErrorText());
    if (!inMemory && (mode.empty() || mode[0] != "wal"))
      Log::Warning("Settings", "{}: write-ahead log unavailable, using journal mode {}", name,
                   mode.empty() ? "?" : mode[0]);
    // FULL syncs the log at every commit, so a write that returned survives a power loss too,
    // not only a killed process. The game writes a handful of keys at menu moments; one sync
    // each is not felt.
    rc = RunAll(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK && contents == Contents::Empty) {
      rc = RunAll(db, kSchema);
      if (rc == SQLITE_OK) rc = RunAll(db, fmt::format("PRAGMA application_id={}", kApplicationId));
    }
    if (rc != SQLITE_OK) return Refused(rc, store->db.ErrorText());
  }

  store->get = SqliteStatement::Prepare(db, "SELECT value FROM settings WHERE key = ?1");
  store->set = SqliteStatement::Prepare(db,
                                        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  store->has = SqliteStatement::Prepare(db, "SELECT 1 FROM settings WHERE key = ?1");
  store->remove = SqliteStatement::Prepare(db, "DELETE FROM settings WHERE key = ?1");
  store->list = SqliteStatement::Prepare(db, "SELECT key, value FROM settings ORDER BY key");
  if (!store->get || !store->set || !store->has || !store->remove || !store->list)
    return Refused(sqlite3_errcode(db), "cannot prepare: " + store->db.ErrorText());
  store->persistent = writable && !inMemory;
  return {std::move(store), Outcome::Ok, {}};
}

// The value in column `column` of the current row, or none for a value no getter returns.
std::optional<SettingValue> ReadValue(sqlite3_stmt* s, int column, std::string_view key) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(s, column);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Log::Warning("Settings", "\"{}\" holds {}, which is not a 32-bit integer", key, v);
        return std::nullopt;
      }
      return SettingValue(std::in_place_index<0>, static_cast<int32_t>(v));
    }
    case SQLITE_FLOAT:
      return SettingValue(std::in_place_index<1>,
                          static_cast<float>(sqlite3_column_double(s, column)));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
      return SettingValue(std::in_place_index<2>,
                          std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))));
    }
    default:
      return std::nullopt;
  }
}

// Renames the file and its log files aside to a name no earlier damaged file has. False with
// an error text when the file cannot be moved.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
  fs::path base = WithSuffix(file, ".damaged-" + LocalStamp());
  aside = base;
  for (int n = 1; fs::exists(aside) || fs::exists(WithSuffix(aside, "-wal")); ++n)
    aside = WithSuffix(base, fmt::format("-{}", n));
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // A log file left behind would be replayed into the fresh database, so it must go too.
  for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
    fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec) {
      error = companion.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// Every row of a damaged file that still reads. A scan stops at the first damaged page, so the
// keys are read from both ends: a single bad page loses only the rows on it.
std::map<std::string, SettingValue> Salvage(const std::string& name) {
  std::map<std::string, SettingValue> rows;
  for (std::string_view query : ReadQueries(name)) {
    SqliteConnection db;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(FileUri(name, query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                    nullptr);
    db = SqliteConnection(raw);
    if (!db || RunAll(raw, "SELECT count(*) FROM sqlite_schema") != SQLITE_OK) continue;
    for (std::string_view order : {"ASC", "DESC"}) {
      SqliteStatement scan = SqliteStatement::Prepare(
          raw, fmt::format("SELECT key, value FROM settings ORDER BY key {}", order));
      if (!scan) continue;
      auto scope = scan.Use();
      while (sqlite3_step(scope.get()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(scope.get(), 0));
        if (!text) continue;
        std::string key(text, static_cast<size_t>(sqlite3_column_bytes(scope.get(), 0)));
        if (auto value = ReadValue(scope.get(), 1, key))
          rows.emplace(std::move(key), std::move(*value));
      }
    }
    break;  // read once: a second way would only find the same rows
  }
  return rows;
}

}  // namespace

SettingsStore::SettingsStore(Engine& engine) : SettingsStore(engine.dataFolder() / "settings.db") {}

SettingsStore::SettingsStore(const fs::path& file, SettingsAccess access) : m_path(file) {
  const std::string name = file.string();
  const bool readOnly = access == SettingsAccess::ReadOnly;
  std::error_code ec;
  Opened opened;
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
    opened.outcome = Outcome::Damaged;
    opened.reason = "not a regular file";
  } else if (readOnly && !fs::exists(file, ec)) {
    opened = OpenStore(":memory:", Mode::Memory);  // nothing stored yet, and nothing is made
  } else {
    opened = OpenStore(name, readOnly ? Mode::Read : Mode::Write);
  }

  std::map<std::string, SettingValue> salvaged;
  if (opened.outcome == Outcome::Damaged) {
    std::string reason = opened.reason;
    opened = {};  // closes the damaged file before it is read again or renamed
    if (fs::is_regular_file(file, ec)) salvaged = Salvage(name);
    fs::path aside;
    std::string moveError;
    if (readOnly) {
      Log::Error("Settings", "settings file {} is damaged ({}); {} rows still read; left in place",
                 name, reason, salvaged.size());
    } else if (MoveAside(file, aside, moveError)) {
      Log::Error("Settings",
                 "settings file {} is damaged ({}); moved to {}; starting fresh with the {} rows "
                 "that still read",
                 name, reason, aside.string(), salvaged.size());
      opened = OpenStore(name, Mode::Write);
    } else {
      Log::Error("Settings",
                 "settings file {} is damaged ({}) and cannot be moved aside ({}); nothing is "
                 "deleted",
                 name, reason, moveError);
    }
  } else if (opened.outcome == Outcome::Foreign) {
    Log::Error("Settings", "refusing {}: {}; it is left as it is", name, opened.reason);
    opened = {};
  } else if (opened.outcome == Outcome::Failed) {
    Log::Error("Settings", "cannot open settings file {} ({})", name, opened.reason);
    if (!readOnly && fs::exists(file, ec)) {
      opened = OpenStore(name, Mode::Read);
      if (opened.store)
        Log::Warning("Settings", "reading {} read-only for this run; changes are not kept", name);
      else if (opened.outcome == Outcome::Foreign)
        Log::Error("Settings", "refusing {}: {}; it is left as it is", name, opened.reason);
    }
  }

  if (!opened.store) {
    if (opened.outcome == Outcome::Failed && !opened.reason.empty())
      Log::Error("Settings", "settings file {}: {}", name, opened.reason);
    if (!readOnly)
      Log::Error("Settings", "settings are kept in memory for this run and will not be saved");
    opened = OpenStore(":memory:", Mode::Memory);
  }
  m_store = std::move(opened.store);
  if (m_store && !salvaged.empty()) Restore(salvaged);
  if (readOnly && m_store) m_store->persistent = false;
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Restore(const std::map<std::string, SettingValue>& rows) {
  // One transaction: the salvage lands whole or not at all, and costs one sync.
  RunAll(m_store->db.get(), "BEGIN");
  size_t stored = 0;
  for (const auto& [key, value] : rows) stored += Set(key, value) ? 1 : 0;
  const bool committed = RunAll(m_store->db.get(), "COMMIT") == SQLITE_OK;
  if (!committed) RunAll(m_store->db.get(), "ROLLBACK");
  Log::Warning("Settings", "{} of {} salvaged rows stored in {}", committed ? stored : 0,
               rows.size(), persistent() ? m_path.string() : "memory");
}

bool SettingsStore::persistent() const {
  return m_store && m_store->persistent;
}

std::optional<SettingValue> SettingsStore::Get(std::string_view key) const {
  if (!m_store) return std::nullopt;
  auto scope = m_store->get.Use();
  sqlite3_stmt* s = scope.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Log::Warning("Settings", "cannot read \"{}\": {}", key, m_store->db.ErrorText());
    return std::nullopt;
  }
  return ReadValue(s, 0, key);
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto value = Get(key);
  if (value && std::holds_alternative<int32_t>(*value)) return std::get<int32_t>(*value);
  return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto value = Get(key);
  if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
  return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto value = Get(key);
  if (value && std::holds_alternative<std::string>(*value))
    return std::move(std::get<std::string>(*value));
  return std::string(defaultValue);
}

Result<void> SettingsStore::Set(std::string_view key, const SettingValue& value) {
  if (!m_store) return Fail(fmt::format("cannot store \"{}\": the settings are not open", key));
  if (const float* f = std::get_if<float>(&value); f && std::isnan(*f))
    return Fail(fmt::format("cannot store \"{}\": not a number", key));
  auto scope = m_store->set.Use();
  sqlite3_stmt* s = scope.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::visit(
      [s](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) {
          sqlite3_bind_int(s, 2, v);
        } else if constexpr (std::is_same_v<T, float>) {
          sqlite3_bind_double(s, 2, static_cast<double>(v));
        } else {
          sqlite3_bind_text(s, 2, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
      },
      value);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE)
    return Fail(fmt::format("cannot store \"{}\" in {}: {}", key, m_path.string(),
                            m_store->db.ErrorText()));
  return Ok();
}

Result<void> SettingsStore::SetInt(std::string_view key, int32_t value) {
  return Set(key, SettingValue(std::in_place_index<0>, value));
}

Result<void> SettingsStore::SetFloat(std::string_view key, float value) {
  return Set(key, SettingValue(std::in_place_index<1>, value));
}

Result<void> SettingsStore::SetString(std::string_view key, std::string_view value) {
  return Set(key, SettingValue(std::in_place_index<2>, std::string(value)));
}

bool SettingsStore::HasKey(std::string_view key) const {
  if (!m_store) return false;
  auto scope = m_store->has.Use();
  sqlite3_bind_text(scope.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(scope.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Warning("Settings", "cannot read \"{}\": {}", key, m_store->db.ErrorText());
  return rc == SQLITE_ROW;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (!m_store) return false;
  auto scope = m_store->remove.Use();
  sqlite3_bind_text(scope.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(scope.get());
  if (rc != SQLITE_DONE) {
    Log::Error("Settings", "cannot delete \"{}\" from {}: {}", key, m_path.string(),
               m_store->db.ErrorText());
    return false;
  }
  return sqlite3_changes(m_store->db.get()) > 0;
}

std::vector<SettingEntry> SettingsStore::List() const {
  std::vector<SettingEntry> entries;
  if (!m_store) return entries;
  auto scope = m_store->list.Use();
  sqlite3_stmt* s = scope.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    if (auto value = ReadValue(s, 1, key)) entries.push_back({std::move(key), std::move(*value)});
  }
  if (rc != SQLITE_DONE)
    Log::Warning("Settings", "cannot list {}: {}", m_path.string(), m_store->db.ErrorText());
  return entries;
}

}  // namespace tarnel
