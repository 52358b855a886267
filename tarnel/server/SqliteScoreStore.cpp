#include <tarnel/server/SqliteScoreStore.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <queue>

#include <tarnel/server/RankOrder.h>

namespace tarnel::server {

namespace {

constexpr int kSchemaVersion = 1;

// The day of set_at, as DayOfMicros computes it, for rows written before the column existed.
constexpr const char* kDaySql =
    "CASE WHEN set_at >= 0 THEN set_at / 86400000000"
    " ELSE -((-set_at + 86399999999) / 86400000000) END";

int UserVersion(SqliteDatabase& db) {
  SqliteStatement statement(db, "PRAGMA user_version");
  StatementUse use(statement);
  return use->Step() ? static_cast<int>(statement.ColumnInt64(0)) : 0;
}

bool HasColumn(SqliteDatabase& db, const char* table, std::string_view column) {
  SqliteStatement statement(db, (std::string("PRAGMA table_info(") + table + ")").c_str());
  StatementUse use(statement);
  while (use->Step())
    if (statement.ColumnText(1) == column) return true;
  return false;
}

void Migrate(SqliteDatabase& db, const std::filesystem::path& file) {
  db.Exec("BEGIN IMMEDIATE");
  try {
    int version = UserVersion(db);
    if (version > kSchemaVersion)
      throw SqliteError(file.string() + " was made by a newer server (schema " +
                        std::to_string(version) + ")");
    db.Exec(
        "CREATE TABLE IF NOT EXISTS scores ("
        " game TEXT NOT NULL,"
        " device TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " score INTEGER NOT NULL,"
        " set_at INTEGER NOT NULL,"
        " day INTEGER NOT NULL DEFAULT 0,"
        " PRIMARY KEY (game, device))");
    // A board of the first schema: the day of every entry is filled in once.
    if (!HasColumn(db, "scores", "day")) {
      db.Exec("ALTER TABLE scores ADD COLUMN day INTEGER NOT NULL DEFAULT 0");
      db.Exec((std::string("UPDATE scores SET day = ") + kDaySql).c_str());
    }
    db.Exec("CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, set_at ASC)");
    db.Exec("CREATE INDEX IF NOT EXISTS scores_day ON scores (game, day, score DESC, set_at ASC)");
    db.Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    db.Exec("COMMIT");
  } catch (...) {
    try {
      db.Exec("ROLLBACK");
    } catch (const SqliteError&) {
    }
    throw;
  }
}

SqliteDatabase OpenWriter(const std::filesystem::path& file) {
  SqliteDatabase db = SqliteDatabase::Open(file);
  // Several server threads and perhaps an operator's sqlite3 shell share the file.
  db.Exec("PRAGMA busy_timeout = 5000");
  db.Exec("PRAGMA journal_mode = WAL");
  // A batch is answered once its commit is in the WAL file: a killed server loses nothing it
  // acknowledged. NORMAL leaves the sync to checkpoints, so a power loss may take the last
  // batches; a sync per batch (FULL) would cap posts at the disk's sync rate.
  db.Exec("PRAGMA synchronous = NORMAL");
  Migrate(db, file);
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

std::string Select(const char* where) {
  return std::string(kColumns) + where;
}

SqliteDatabase OpenReader(const std::filesystem::path& file) {
  SqliteDatabase db = SqliteDatabase::Open(file);
  db.Exec("PRAGMA busy_timeout = 5000");
  db.Exec("PRAGMA query_only = 1");
  return db;
}

ScoreEntry ReadEntry(SqliteStatement& statement) {
  ScoreEntry entry;
  entry.device = statement.ColumnText(0);
  entry.name = statement.ColumnText(1);
  entry.score = statement.ColumnInt64(2);
  entry.setAtMicros = statement.ColumnInt64(3);
  return entry;
}

int64_t Limit(size_t limit) {
  return static_cast<int64_t>(std::min<size_t>(limit, std::numeric_limits<int64_t>::max()));
}

}  // namespace

// A reading connection with its statements; one caller uses it at a time.
struct SqliteScoreStore::Reader {
  explicit Reader(const std::filesystem::path& file)
      : db(OpenReader(file)),
        find(db, Select(kFindSql).c_str()),
        allTime(db, Select(kAllTimeSql).c_str()),
        since(db, Select(kSinceSql).c_str()),
        lastDay(db, kLastDaySql) {}

  // The statement for the `index`-th day of a merge, prepared on first use: each day's cursor
  // stays open while the merge takes rows from all of them.
  SqliteStatement& Day(size_t index) {
    while (days.size() <= index) days.emplace_back(db, Select(kDaySqlTop).c_str());
    return days[index];
  }

  SqliteDatabase db;
  SqliteStatement find;
  SqliteStatement allTime;
  SqliteStatement since;
  SqliteStatement lastDay;
  std::vector<SqliteStatement> days;
};

// A reader taken from the pool for one call. Declared before any StatementUse of that call, so
// that every statement it used is reset before the reader goes back to the pool, where
// another thread may take it at once (a connection is never used by two threads at a time).
// A call that fails drops its reader with the exception instead.
class SqliteScoreStore::Lease {
 public:
  explicit Lease(SqliteScoreStore& store)
      : m_store(store), m_reader(store.TakeReader()), m_exceptions(std::uncaught_exceptions()) {}
  ~Lease() {
    if (std::uncaught_exceptions() == m_exceptions) m_store.ReturnReader(std::move(m_reader));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Reader* operator->() const { return m_reader.get(); }
  Reader& operator*() const { return *m_reader; }

 private:
  SqliteScoreStore& m_store;
  std::unique_ptr<Reader> m_reader;
  int m_exceptions;
};

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::filesystem::path& file) {
  SqliteDatabase db = OpenWriter(file);
  std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(file, std::move(db)));
  store->StartWriter();
  return store;
}

SqliteScoreStore::SqliteScoreStore(std::filesystem::path file, SqliteDatabase db)
    : m_file(std::move(file)),
      m_db(std::move(db)),
      // The right-hand sides all see the row as it was before the update.
      m_upsert(m_db,
               "INSERT INTO scores (game, device, name, score, set_at, day)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
               " ON CONFLICT (game, device) DO UPDATE SET"
               " name = excluded.name,"
               " set_at = CASE WHEN excluded.score > score THEN excluded.set_at ELSE set_at END,"
               " day = CASE WHEN excluded.score > score THEN excluded.day ELSE day END,"
               " score = MAX(score, excluded.score)") {
  // One reader up front, so that a file that cannot be read fails here and not later.
  ReturnReader(TakeReader());
}

SqliteScoreStore::~SqliteScoreStore() {
  StopWriter();
}

std::unique_ptr<SqliteScoreStore::Reader> SqliteScoreStore::TakeReader() {
  {
    std::lock_guard lock(m_readersMutex);
    if (!m_idleReaders.empty()) {
      std::unique_ptr<Reader> reader = std::move(m_idleReaders.back());
      m_idleReaders.pop_back();
      return reader;
    }
  }
  return std::make_unique<Reader>(m_file);
}

void SqliteScoreStore::ReturnReader(std::unique_ptr<Reader> reader) {
  std::lock_guard lock(m_readersMutex);
  if (m_idleReaders.size() < kMaxIdleReaders) m_idleReaders.push_back(std::move(reader));
}

void SqliteScoreStore::CommitBatch(const std::vector<ScorePostRecord>& posts) {
  m_db.Exec("BEGIN IMMEDIATE");
  try {
    for (const ScorePostRecord& post : posts) {
      StatementUse use(m_upsert);
      use->BindText(1, post.game);
      use->BindText(2, post.device);
      use->BindText(3, post.name);
      use->BindInt64(4, post.score);
      use->BindInt64(5, post.atMicros);
      use->BindInt64(6, DayOfMicros(post.atMicros));
      use->Step();
    }
    m_db.Exec("COMMIT");
  } catch (...) {
    try {
      m_db.Exec("ROLLBACK");
    } catch (const SqliteError&) {
    }
    throw;
  }
}

std::vector<ScoreEntry> SqliteScoreStore::Top(std::string_view game, int64_t sinceMicros,
                                              size_t limit) {
  Lease reader(*this);
  std::vector<ScoreEntry> entries;
  if (limit == 0) return entries;
  if (sinceMicros == std::numeric_limits<int64_t>::min()) {
    StatementUse use(reader->allTime);
    use->BindText(1, game);
    use->BindInt64(2, Limit(limit));
    while (use->Step()) entries.push_back(ReadEntry(reader->allTime));
    return entries;
  }

  int64_t firstDay = DayOfMicros(sinceMicros);
  std::optional<int64_t> lastDay;
  {
    StatementUse use(reader->lastDay);
    use->BindText(1, game);
    if (use->Step()) lastDay = reader->lastDay.ColumnInt64(0);
  }
  if (!lastDay || *lastDay < firstDay) return entries;
  if (*lastDay - firstDay >= kMaxMergedDays) {
    StatementUse use(reader->since);
    use->BindText(1, game);
    use->BindInt64(2, sinceMicros);
    use->BindInt64(3, Limit(limit));
    while (use->Step()) entries.push_back(ReadEntry(reader->since));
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
  {
    // Every day cursor is reset however the merge ends, so none keeps its snapshot open.
    struct ResetDays {
      Reader& reader;
      size_t count;
      ~ResetDays() {
        for (size_t d = 0; d < count && d < reader.days.size(); ++d) reader.days[d].Reset();
      }
    } resetDays{*reader, dayCount};
    for (size_t d = 0; d < dayCount; ++d) {
      SqliteStatement& statement = reader->Day(d);
      statement.BindText(1, game);
      statement.BindInt64(2, firstDay + static_cast<int64_t>(d));
      statement.BindInt64(3, sinceMicros);
      statement.BindInt64(4, Limit(limit));
      if (statement.Step()) heads.push(Cursor{ReadEntry(statement), d});
    }
    while (!heads.empty() && entries.size() < limit) {
      Cursor top = heads.top();
      heads.pop();
      entries.push_back(std::move(top.head));
      SqliteStatement& statement = reader->days[top.day];
      if (statement.Step()) heads.push(Cursor{ReadEntry(statement), top.day});
    }
  }
  return entries;
}

std::optional<ScoreEntry> SqliteScoreStore::Find(std::string_view game, std::string_view device) {
  Lease reader(*this);
  StatementUse use(reader->find);
  use->BindText(1, game);
  use->BindText(2, device);
  if (!use->Step()) return std::nullopt;
  return ReadEntry(reader->find);
}

void SqliteScoreStore::Check() {
  Lease reader(*this);
  StatementUse use(reader->lastDay);
  use->BindText(1, "");
  use->Step();
}

}  // namespace tarnel::server
