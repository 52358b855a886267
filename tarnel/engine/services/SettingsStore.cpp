#include <tarnel/engine/services/SettingsStore.h>

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <map>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/sqlite/Sqlite.h>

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
  sqlite::Database db;
  sqlite::Statement get;
  sqlite::Statement set;
  sqlite::Statement has;
  sqlite::Statement remove;
  sqlite::Statement list;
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

Opened Refused(Error error) {
  return {nullptr, sqlite::IsDamage(error) ? Outcome::Damaged : Outcome::Failed,
          std::move(error.message)};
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

// Opens `name` read-only by the first of the ways to read it that works.
Result<sqlite::Database> ConnectForReading(const std::string& name) {
  Error last;
  for (std::string_view query : ReadQueries(name)) {
    auto opened = sqlite::Database::Open(FileUri(name, query),
                                         {.access = sqlite::Access::ReadOnly, .uri = true});
    if (!opened) {
      last = std::move(opened.error());
      continue;
    }
    auto schema = opened->FirstColumn("SELECT count(*) FROM sqlite_schema");
    if (schema) return std::move(*opened);
    last = std::move(schema.error());
    if (sqlite::IsDamage(last)) break;
  }
  return Fail(std::move(last));
}

// Connects to `name` as `mode` asks.
Result<sqlite::Database> Connect(const std::string& name, Mode mode) {
  if (mode == Mode::Read) return ConnectForReading(name);
  return sqlite::Database::Open(
      name, {.access = mode == Mode::Memory ? sqlite::Access::Memory : sqlite::Access::ReadWrite});
}

int32_t IntPragma(sqlite::Database& db, std::string_view sql) {
  auto rows = db.FirstColumn(sql);
  if (!rows || rows->empty()) return 0;
  return static_cast<int32_t>(std::strtol(rows->front().c_str(), nullptr, 10));
}

std::vector<std::string> Names(sqlite::Database& db, std::string_view sql) {
  return db.FirstColumn(sql).value_or(std::vector<std::string>());
}

// Binds `key` as ?1 and steps once: whether a row came.
Result<bool> StepWithKey(sqlite::Statement& statement, std::string_view key) {
  TARNEL_TRY_VOID(statement.BindText(1, key));
  return statement.Step();
}

Result<void> BindValue(sqlite::Statement& statement, int index, const SettingValue& value) {
  return std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>)
          return statement.BindInt64(index, v);
        else if constexpr (std::is_same_v<T, float>)
          return statement.BindDouble(index, static_cast<double>(v));
        else
          return statement.BindText(index, v);
      },
      value);
}

// What the file holds: nothing yet (a new file), the settings table, or something else.
enum class Contents { Empty, OurTable, Other };

Contents Inspect(sqlite::Database& db, std::string& reason) {
  const int32_t id = IntPragma(db, "PRAGMA application_id");
  const bool ours = id == 0 || id == kApplicationId;
  if (ours && IntPragma(db, "SELECT count(*) FROM sqlite_schema") == 0) return Contents::Empty;
  const std::vector<std::string> columns =
      Names(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid");
  if (ours && columns == std::vector<std::string>{"key", "value"}) return Contents::OurTable;
  const std::vector<std::string> tables =
      Names(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
  reason = fmt::format("not a settings file: application id {:#x}, tables: {}", id,
                       tables.empty() ? "none" : fmt::format("{}", fmt::join(tables, ", ")));
  return Contents::Other;
}

Opened OpenStore(const std::string& name, Mode mode) {
  auto store = std::make_unique<SettingsDb>();
  auto connected = Connect(name, mode);
  if (!connected) return Refused(std::move(connected.error()));
  store->db = std::move(*connected);
  sqlite::Database& db = store->db;
  db.SetBusyTimeout(kBusyTimeoutMs);

  // The first statement that reads the file is what detects a file that is not a database.
  auto checked = db.FirstColumn("PRAGMA quick_check");
  if (!checked) return Refused(std::move(checked.error()));
  const std::vector<std::string>& check = *checked;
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
    auto journal = db.FirstColumn("PRAGMA journal_mode=WAL");
    if (!journal) return Refused(std::move(journal.error()));
    const std::vector<std::string>& mode = *journal;
    if (!inMemory && (mode.empty() || mode[0] != "wal"))
      Log::Warning("Settings", "{}: write-ahead log unavailable, using journal mode {}", name,
                   mode.empty() ? "?" : mode[0]);
    // FULL syncs the log at every commit, so a write that returned survives a power loss too,
    // not only a killed process. The game writes a handful of keys at menu moments; one sync
    // each is not felt.
    Result<void> done = db.Exec("PRAGMA synchronous=FULL");
    if (done && contents == Contents::Empty) {
      done = db.Exec(kSchema);
      if (done) done = db.Exec(fmt::format("PRAGMA application_id={}", kApplicationId));
    }
    if (!done) return Refused(std::move(done.error()));
  }

  const std::pair<sqlite::Statement*, std::string_view> statements[] = {
      {&store->get, "SELECT value FROM settings WHERE key = ?1"},
      {&store->set,
       "INSERT INTO settings (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&store->has, "SELECT 1 FROM settings WHERE key = ?1"},
      {&store->remove, "DELETE FROM settings WHERE key = ?1"},
      {&store->list, "SELECT key, value FROM settings ORDER BY key"},
  };
  for (const auto& [statement, sql] : statements) {
    auto prepared = sqlite::Statement::Prepare(db, sql, /*persistent=*/true);
    if (!prepared) return Refused(std::move(prepared.error()));
    *statement = std::move(*prepared);
  }
  store->persistent = writable && !inMemory;
  return {std::move(store), Outcome::Ok, {}};
}

// The value in column `column` of the current row, or none for a value no getter returns.
std::optional<SettingValue> ReadValue(const sqlite::Statement& s, int column,
                                      std::string_view key) {
  switch (s.Type(column)) {
    case sqlite::ColumnType::Integer: {
      int64_t v = s.ColumnInt64(column);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Log::Warning("Settings", "\"{}\" holds {}, which is not a 32-bit integer", key, v);
        return std::nullopt;
      }
      return SettingValue(std::in_place_index<0>, static_cast<int32_t>(v));
    }
    case sqlite::ColumnType::Float:
      return SettingValue(std::in_place_index<1>, static_cast<float>(s.ColumnDouble(column)));
    case sqlite::ColumnType::Text:
      return SettingValue(std::in_place_index<2>, s.ColumnText(column));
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
    auto db = sqlite::Database::Open(FileUri(name, query),
                                     {.access = sqlite::Access::ReadOnly, .uri = true});
    if (!db || !db->FirstColumn("SELECT count(*) FROM sqlite_schema")) continue;
    for (std::string_view order : {"ASC", "DESC"}) {
      auto scan = sqlite::Statement::Prepare(
          *db, fmt::format("SELECT key, value FROM settings ORDER BY key {}", order));
      if (!scan) continue;
      sqlite::StatementUse use(*scan);
      while (use->Step().value_or(false)) {
        if (scan->Type(0) == sqlite::ColumnType::Null) continue;
        std::string key = scan->ColumnText(0);
        if (auto value = ReadValue(*scan, 1, key)) rows.emplace(std::move(key), std::move(*value));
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
  // Without a transaction each row is stored on its own, which loses nothing but time.
  const bool inTransaction = m_store->db.Exec("BEGIN").has_value();
  size_t stored = 0;
  for (const auto& [key, value] : rows) stored += Set(key, value) ? 1 : 0;
  const bool committed = !inTransaction || m_store->db.Exec("COMMIT").has_value();
  if (!committed && !m_store->db.Exec("ROLLBACK"))
    Log::Warning("Settings", "cannot roll back the salvage in {}", m_path.string());
  Log::Warning("Settings", "{} of {} salvaged rows stored in {}", committed ? stored : 0,
               rows.size(), persistent() ? m_path.string() : "memory");
}

bool SettingsStore::persistent() const {
  return m_store && m_store->persistent;
}

std::optional<SettingValue> SettingsStore::Get(std::string_view key) const {
  if (!m_store) return std::nullopt;
  sqlite::StatementUse use(m_store->get);
  Result<bool> row = StepWithKey(*use, key);
  if (!row) {
    Log::Warning("Settings", "cannot read \"{}\": {}", key, row.error().message);
    return std::nullopt;
  }
  if (!*row) return std::nullopt;
  return ReadValue(*use, 0, key);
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
  sqlite::StatementUse use(m_store->set);
  Result<void> bound = BindValue(*use, 2, value);
  Result<bool> stepped = bound ? StepWithKey(*use, key) : Fail(std::move(bound.error()));
  if (!stepped)
    return Fail(fmt::format("cannot store \"{}\" in {}: {}", key, m_path.string(),
                            stepped.error().message));
  ++m_commits;
  return Ok();
}

Result<void> SettingsStore::SetAll(const std::vector<SettingEntry>& entries) {
  if (!m_store) return Fail("cannot store settings: the settings are not open");
  if (entries.empty()) return Ok();
  if (entries.size() == 1) return Set(entries.front().key, entries.front().value);
  // SQLite may have ended the transaction itself (a full disk can), so the rollback may find
  // none to end.
  const auto rollBack = [&] {
    [[maybe_unused]] const Result<void> rolledBack = m_store->db.Exec("ROLLBACK");
  };
  if (Result<void> begun = m_store->db.Exec("BEGIN IMMEDIATE"); !begun)
    return Fail(fmt::format("cannot store \"{}\" and {} more in {}: {}", entries.front().key,
                            entries.size() - 1, m_path.string(), begun.error().message));
  for (const SettingEntry& entry : entries) {
    if (Result<void> written = Set(entry.key, entry.value); !written) {
      rollBack();
      return written;
    }
  }
  if (Result<void> committed = m_store->db.Exec("COMMIT"); !committed) {
    rollBack();
    return Fail(fmt::format("cannot store \"{}\" and {} more in {}: {}", entries.front().key,
                            entries.size() - 1, m_path.string(), committed.error().message));
  }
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
  sqlite::StatementUse use(m_store->has);
  Result<bool> row = StepWithKey(*use, key);
  if (!row) {
    Log::Warning("Settings", "cannot read \"{}\": {}", key, row.error().message);
    return false;
  }
  return *row;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (!m_store) return false;
  sqlite::StatementUse use(m_store->remove);
  Result<bool> row = StepWithKey(*use, key);
  if (!row) {
    Log::Error("Settings", "cannot delete \"{}\" from {}: {}", key, m_path.string(),
               row.error().message);
    return false;
  }
  ++m_commits;
  return m_store->db.Changes() > 0;
}

std::vector<SettingEntry> SettingsStore::List() const {
  std::vector<SettingEntry> entries;
  if (!m_store) return entries;
  sqlite::StatementUse use(m_store->list);
  while (true) {
    Result<bool> row = use->Step();
    if (!row) {
      Log::Warning("Settings", "cannot list {}: {}", m_path.string(), row.error().message);
      break;
    }
    if (!*row) break;
    std::string key = use->ColumnText(0);
    if (auto value = ReadValue(*use, 1, key))
      entries.push_back({std::move(key), std::move(*value)});
  }
  return entries;
}

}  // namespace tarnel
