#include <tarnel/server/SqliteScoreStore.h>

#include <algorithm>
#include <limits>
#include <queue>

#include <tarnel/server/RankOrder.h>

namespace tarnel::server {

namespace {

using sqlite::Database;
using sqlite::Statement;
using sqlite::StatementUse;

constexpr int kSchemaVersion = 1;

// The day of set_at, as DayOfMicros computes it, for rows written before the column existed.
constexpr const char* kDaySql =
    "CASE WHEN set_at >= 0 THEN set_at / 86400000000"
    " ELSE -((-set_at + 86399999999) / 86400000000) END";

Result<int> UserVersion(Database& db) {
  TARNEL_TRY(std::vector<std::string> rows, db.FirstColumn("PRAGMA user_version"));
  return rows.empty() ? 0 : std::stoi(rows.front());
}

Result<bool> HasColumn(Database& db, const char* table, std::string_view column) {
  TARNEL_TRY(std::vector<std::string> names,
             db.FirstColumn(std::string("SELECT name FROM pragma_table_info('") + table + "')"));
  return std::find(names.begin(), names.end(), column) != names.end();
}

// Runs `work` in a transaction: committed when it succeeds, rolled back when it fails.
template <typename Work>
Result<void> InTransaction(Database& db, const char* begin, Work&& work) {
  TARNEL_TRY_VOID(db.Exec(begin));
  Result<void> done = work();
  if (done) done = db.Exec("COMMIT");
  if (!done) {
    // SQLite may have ended the transaction itself; the first failure is the one to report.
    Result<void> rolledBack = db.Exec("ROLLBACK");
    if (!rolledBack) done.error().message += " (" + rolledBack.error().message + ")";
  }
  return done;
}

Result<void> Migrate(Database& db, const std::filesystem::path& file) {
  return InTransaction(db, "BEGIN IMMEDIATE", [&]() -> Result<void> {
    TARNEL_TRY(int version, UserVersion(db));
    if (version > kSchemaVersion)
      return Fail(file.string() + " was made by a newer server (schema " + std::to_string(version) +
                  ")");
    // A board already of this schema: nothing to write, so the start costs no sync of the disk.
    if (version == kSchemaVersion) return Ok();
    TARNEL_TRY_VOID(
        db.Exec("CREATE TABLE IF NOT EXISTS scores ("
                " game TEXT NOT NULL,"
                " device TEXT NOT NULL,"
                " name TEXT NOT NULL,"
                " score INTEGER NOT NULL,"
                " set_at INTEGER NOT NULL,"
                " day INTEGER NOT NULL DEFAULT 0,"
                " PRIMARY KEY (game, device))"));
    // A board of the first schema: the day of every entry is filled in once.
    TARNEL_TRY(bool hasDay, HasColumn(db, "scores", "day"));
    if (!hasDay) {
      TARNEL_TRY_VOID(db.Exec("ALTER TABLE scores ADD COLUMN day INTEGER NOT NULL DEFAULT 0"));
      TARNEL_TRY_VOID(db.Exec(std::string("UPDATE scores SET day = ") + kDaySql));
    }
    TARNEL_TRY_VOID(
        db.Exec("CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, set_at ASC)"));
    TARNEL_TRY_VOID(db.Exec(
        "CREATE INDEX IF NOT EXISTS scores_day ON scores (game, day, score DESC, set_at ASC)"));
    return db.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  });
}

Result<Database> OpenConnection(const std::filesystem::path& file) {
  return Database::Open(file.string(), {.ownerSerializes = true});
}

// The writer's connection to a board whose schema is in place.
Result<Database> OpenWriterConnection(const std::filesystem::path& file) {
  TARNEL_TRY(Database db, OpenConnection(file));
  // Several server threads and perhaps an operator's sqlite3 shell share the file.
  TARNEL_TRY_VOID(db.Exec("PRAGMA busy_timeout = 5000"));
  TARNEL_TRY_VOID(db.Exec("PRAGMA journal_mode = WAL"));
  // A batch is answered once its commit is in the WAL file: a killed server loses nothing it
  // acknowledged. NORMAL leaves the sync to checkpoints, so a power loss may take the last
  // batches; a sync per batch (FULL) would cap posts at the disk's sync rate.
  TARNEL_TRY_VOID(db.Exec("PRAGMA synchronous = NORMAL"));
  return db;
}

Result<Database> OpenWriter(const std::filesystem::path& file) {
  TARNEL_TRY(Database db, OpenWriterConnection(file));
  TARNEL_TRY_VOID(Migrate(db, file));
  return db;
}

// Readers beyond this many are closed when handed back rather than kept open.
constexpr size_t kMaxIdleReaders = 16;
// A period reaching over more days than this (a clock far off) is read with one scan instead.
constexpr int64_t kMaxMergedDays = 64;

constexpr const char* kColumns = "SELECT device, name, score, set_at FROM scores ";
constexpr const char* kFindSql = "WHERE game = ?1 AND device = ?2";
constexpr const char* kAllTimeSql = "WHERE game = ?1 ORDER BY score DESC, set_at ASC LIMIT ?2";
constexpr const char* kDaySqlTop =
    "WHERE game = ?1 AND day = ?2 AND set_at >= ?3 ORDER BY score DESC, set_at ASC LIMIT ?4";
constexpr const char* kSinceSql =
    "WHERE game = ?1 AND set_at >= ?2 ORDER BY score DESC, set_at ASC LIMIT ?3";
constexpr const char* kLastDaySql =
    "SELECT day FROM scores WHERE game = ?1 ORDER BY day DESC LIMIT 1";
// The right-hand sides all see the row as it was before the update.
constexpr const char* kUpsertSql =
    "INSERT INTO scores (game, device, name, score, set_at, day)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
    " ON CONFLICT (game, device) DO UPDATE SET"
    " name = excluded.name,"
    " set_at = CASE WHEN excluded.score > score THEN excluded.set_at ELSE set_at END,"
    " day = CASE WHEN excluded.score > score THEN excluded.day ELSE day END,"
    " score = MAX(score, excluded.score)";

std::string Select(const char* where) {
  return std::string(kColumns) + where;
}

Result<Statement> PrepareSelect(const Database& db, const char* where) {
  return Statement::Prepare(db, Select(where), /*persistent=*/true);
}

ScoreEntry ReadEntry(const Statement& statement) {
  ScoreEntry entry;
  entry.device = statement.ColumnText(0);
  entry.name = statement.ColumnText(1);
  entry.score = statement.ColumnInt64(2);
  entry.setAtMicros = statement.ColumnInt64(3);
  return entry;
}

// Steps `statement` to its end, every row an entry.
Result<void> ReadAll(Statement& statement, std::vector<ScoreEntry>& entries) {
  while (true) {
    TARNEL_TRY(bool row, statement.Step());
    if (!row) return Ok();
    entries.push_back(ReadEntry(statement));
  }
}

int64_t Limit(size_t limit) {
  return static_cast<int64_t>(std::min<size_t>(limit, std::numeric_limits<int64_t>::max()));
}

}  // namespace

// A reading connection with its statements; one caller uses it at a time.
struct SqliteScoreStore::Reader {
  static Result<std::unique_ptr<Reader>> Open(const std::filesystem::path& file) {
    auto reader = std::make_unique<Reader>();
    TARNEL_TRY(reader->db, OpenConnection(file));
    TARNEL_TRY_VOID(reader->db.Exec("PRAGMA busy_timeout = 5000"));
    TARNEL_TRY_VOID(reader->db.Exec("PRAGMA query_only = 1"));
    TARNEL_TRY(reader->find, PrepareSelect(reader->db, kFindSql));
    TARNEL_TRY(reader->allTime, PrepareSelect(reader->db, kAllTimeSql));
    TARNEL_TRY(reader->since, PrepareSelect(reader->db, kSinceSql));
    TARNEL_TRY(reader->lastDay, Statement::Prepare(reader->db, kLastDaySql, true));
    return reader;
  }

  // The statement for the `index`-th day of a merge, prepared on first use: each day's cursor
  // stays open while the merge takes rows from all of them.
  Result<Statement*> Day(size_t index) {
    while (days.size() <= index) {
      TARNEL_TRY(Statement day, PrepareSelect(db, kDaySqlTop));
      days.push_back(std::move(day));
    }
    return &days[index];
  }

  // Declared first so that it is closed after the statements below are finalised.
  Database db;
  Statement find;
  Statement allTime;
  Statement since;
  Statement lastDay;
  std::vector<Statement> days;
};

template <typename Read>
auto SqliteScoreStore::WithReader(Read&& read) -> decltype(read(std::declval<Reader&>())) {
  TARNEL_TRY(std::unique_ptr<Reader> reader, TakeReader());
  auto result = read(*reader);
  if (result) ReturnReader(std::move(reader));
  return result;
}

Result<std::unique_ptr<SqliteScoreStore>> SqliteScoreStore::Open(
    const std::filesystem::path& file) {
  TARNEL_TRY(Database db, OpenWriter(file));
  TARNEL_TRY(Statement upsert, Statement::Prepare(db, kUpsertSql, /*persistent=*/true));
  std::unique_ptr<SqliteScoreStore> store(
      new SqliteScoreStore(file, std::move(db), std::move(upsert)));
  // One reader up front, so that a file that cannot be read fails here and not later.
  TARNEL_TRY(std::unique_ptr<Reader> reader, store->TakeReader());
  store->ReturnReader(std::move(reader));
  store->StartWriter();
  return store;
}

SqliteScoreStore::SqliteScoreStore(std::filesystem::path file, Database db, Statement upsert)
    : m_file(std::move(file)), m_db(std::move(db)), m_upsert(std::move(upsert)) {}

SqliteScoreStore::~SqliteScoreStore() {
  StopWriter();
}

Result<std::unique_ptr<SqliteScoreStore::Reader>> SqliteScoreStore::TakeReader() {
  {
    std::lock_guard lock(m_readersMutex);
    if (!m_idleReaders.empty()) {
      std::unique_ptr<Reader> reader = std::move(m_idleReaders.back());
      m_idleReaders.pop_back();
      return reader;
    }
  }
  return Reader::Open(m_file);
}

void SqliteScoreStore::ReturnReader(std::unique_ptr<Reader> reader) {
  std::lock_guard lock(m_readersMutex);
  if (m_idleReaders.size() < kMaxIdleReaders) m_idleReaders.push_back(std::move(reader));
}

Result<void> SqliteScoreStore::CommitBatch(const std::vector<ScorePostRecord>& posts) {
  if (!m_db) {
    TARNEL_TRY(Database db, OpenWriterConnection(m_file));
    TARNEL_TRY(Statement upsert, Statement::Prepare(db, kUpsertSql, /*persistent=*/true));
    m_db = std::move(db);
    m_upsert = std::move(upsert);
  }
  Result<void> committed = InTransaction(m_db, "BEGIN IMMEDIATE", [&]() -> Result<void> {
    for (const ScorePostRecord& post : posts) {
      StatementUse use(m_upsert);
      TARNEL_TRY_VOID(use->BindText(1, post.game));
      TARNEL_TRY_VOID(use->BindText(2, post.device));
      TARNEL_TRY_VOID(use->BindText(3, post.name));
      TARNEL_TRY_VOID(use->BindInt64(4, post.score));
      TARNEL_TRY_VOID(use->BindInt64(5, post.atMicros));
      TARNEL_TRY_VOID(use->BindInt64(6, DayOfMicros(post.atMicros)));
      TARNEL_TRY_VOID(use->Step());
    }
    return Ok();
  });
  if (!committed) {
    // A full disk or an I/O error may leave the connection inside a transaction that no
    // ROLLBACK ends, and every later BEGIN would fail: the next batch starts on a fresh
    // connection, so the board takes posts again as soon as the disk does.
    m_upsert = Statement();
    m_db = Database();
  }
  return committed;
}

Result<std::vector<ScoreEntry>> SqliteScoreStore::Top(std::string_view game, int64_t sinceMicros,
                                                      size_t limit) {
  return WithReader([&](Reader& reader) -> Result<std::vector<ScoreEntry>> {
    std::vector<ScoreEntry> entries;
    if (limit == 0) return entries;
    if (sinceMicros == std::numeric_limits<int64_t>::min()) {
      StatementUse use(reader.allTime);
      TARNEL_TRY_VOID(use->BindText(1, game));
      TARNEL_TRY_VOID(use->BindInt64(2, Limit(limit)));
      TARNEL_TRY_VOID(ReadAll(*use, entries));
      return entries;
    }

    int64_t firstDay = DayOfMicros(sinceMicros);
    std::optional<int64_t> lastDay;
    {
      StatementUse use(reader.lastDay);
      TARNEL_TRY_VOID(use->BindText(1, game));
      TARNEL_TRY(bool row, use->Step());
      if (row) lastDay = use->ColumnInt64(0);
    }
    if (!lastDay || *lastDay < firstDay) return entries;
    if (*lastDay - firstDay >= kMaxMergedDays) {
      StatementUse use(reader.since);
      TARNEL_TRY_VOID(use->BindText(1, game));
      TARNEL_TRY_VOID(use->BindInt64(2, sinceMicros));
      TARNEL_TRY_VOID(use->BindInt64(3, Limit(limit)));
      TARNEL_TRY_VOID(ReadAll(*use, entries));
      return entries;
    }

    // Each day's best come in rank order from the day index; the period's best are the first
    // `limit` of their merge, so no day gives more rows than the answer takes from it (plus one).
    size_t dayCount = static_cast<size_t>(*lastDay - firstDay + 1);
    struct Cursor {
      ScoreEntry head;
      size_t day;
    };
    auto after = [](const Cursor& a, const Cursor& b) { return RanksBefore(b.head, a.head); };
    std::priority_queue<Cursor, std::vector<Cursor>, decltype(after)> heads(after);
    // Every day cursor is reset however the merge ends, so none keeps its snapshot open.
    struct ResetDays {
      Reader& reader;
      size_t count;
      ~ResetDays() {
        for (size_t d = 0; d < count && d < reader.days.size(); ++d) reader.days[d].Reset();
      }
    } resetDays{reader, dayCount};
    for (size_t d = 0; d < dayCount; ++d) {
      TARNEL_TRY(Statement * statement, reader.Day(d));
      TARNEL_TRY_VOID(statement->BindText(1, game));
      TARNEL_TRY_VOID(statement->BindInt64(2, firstDay + static_cast<int64_t>(d)));
      TARNEL_TRY_VOID(statement->BindInt64(3, sinceMicros));
      TARNEL_TRY_VOID(statement->BindInt64(4, Limit(limit)));
      TARNEL_TRY(bool row, statement->Step());
      if (row) heads.push(Cursor{ReadEntry(*statement), d});
    }
    while (!heads.empty() && entries.size() < limit) {
      Cursor top = heads.top();
      heads.pop();
      entries.push_back(std::move(top.head));
      Statement& statement = reader.days[top.day];
      TARNEL_TRY(bool row, statement.Step());
      if (row) heads.push(Cursor{ReadEntry(statement), top.day});
    }
    return entries;
  });
}

Result<std::optional<ScoreEntry>> SqliteScoreStore::Find(std::string_view game,
                                                         std::string_view device) {
  return WithReader([&](Reader& reader) -> Result<std::optional<ScoreEntry>> {
    StatementUse use(reader.find);
    TARNEL_TRY_VOID(use->BindText(1, game));
    TARNEL_TRY_VOID(use->BindText(2, device));
    TARNEL_TRY(bool row, use->Step());
    if (!row) return std::optional<ScoreEntry>();
    return std::optional<ScoreEntry>(ReadEntry(reader.find));
  });
}

Result<void> SqliteScoreStore::Check() {
  return WithReader([&](Reader& reader) -> Result<void> {
    StatementUse use(reader.lastDay);
    TARNEL_TRY_VOID(use->BindText(1, ""));
    TARNEL_TRY_VOID(use->Step());
    return Ok();
  });
}

}  // namespace tarnel::server
