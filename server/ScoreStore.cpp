#include "server/ScoreStore.h"

#include <limits>

namespace tarnel::server {

namespace {

SqliteDatabase OpenWithSchema(const std::filesystem::path& file) {
  SqliteDatabase db = SqliteDatabase::Open(file);
  // Several server threads and perhaps an operator's sqlite3 shell share the file.
  db.Exec("PRAGMA busy_timeout = 5000");
  db.Exec("PRAGMA journal_mode = WAL");
  // In WAL mode NORMAL keeps the file consistent after a crash; only the last commits before a
  // power loss may be lost, which a score board can afford.
  db.Exec("PRAGMA synchronous = NORMAL");
  db.Exec(
      "CREATE TABLE IF NOT EXISTS scores ("
      " game TEXT NOT NULL,"
      " device TEXT NOT NULL,"
      " name TEXT NOT NULL,"
      " score INTEGER NOT NULL,"
      " set_at INTEGER NOT NULL,"
      " PRIMARY KEY (game, device))");
  db.Exec("CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, set_at ASC)");
  return db;
}

// Readers beyond this many are closed when handed back rather than kept open.
constexpr size_t kMaxIdleReaders = 16;

constexpr const char* kFindSql =
    "SELECT device, name, score, set_at FROM scores WHERE game = ?1 AND device = ?2";
constexpr const char* kTopSql =
    "SELECT device, name, score, set_at FROM scores WHERE game = ?1 AND set_at >= ?2"
    " ORDER BY score DESC, set_at ASC, rowid ASC LIMIT ?3";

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

}  // namespace

// A reading connection with its statements; one caller uses it at a time.
struct ScoreStore::Reader {
  explicit Reader(const std::filesystem::path& file)
      : db(OpenReader(file)), find(db, kFindSql), top(db, kTopSql) {}
  SqliteDatabase db;
  SqliteStatement find;
  SqliteStatement top;
};

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::filesystem::path& file) {
  SqliteDatabase db = OpenWithSchema(file);
  return std::unique_ptr<ScoreStore>(new ScoreStore(file, std::move(db)));
}

ScoreStore::~ScoreStore() = default;

ScoreStore::ScoreStore(std::filesystem::path file, SqliteDatabase db)
    : m_file(std::move(file)),
      m_db(std::move(db)),
      // The right-hand sides all see the row as it was before the update.
      m_upsert(m_db,
               "INSERT INTO scores (game, device, name, score, set_at) VALUES (?1, ?2, ?3, ?4, ?5)"
               " ON CONFLICT (game, device) DO UPDATE SET"
               " name = excluded.name,"
               " set_at = CASE WHEN excluded.score > score THEN excluded.set_at ELSE set_at END,"
               " score = MAX(score, excluded.score)"
               " RETURNING device, name, score, set_at") {
  // One reader up front, so that a file that cannot be read fails here and not later.
  ReturnReader(TakeReader());
}

std::unique_ptr<ScoreStore::Reader> ScoreStore::TakeReader() {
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

void ScoreStore::ReturnReader(std::unique_ptr<Reader> reader) {
  std::lock_guard lock(m_readersMutex);
  if (m_idleReaders.size() < kMaxIdleReaders) m_idleReaders.push_back(std::move(reader));
}

ScoreEntry ScoreStore::Post(std::string_view game, std::string_view device, std::string_view name,
                            int64_t score, int64_t nowMicros) {
  std::lock_guard lock(m_writeMutex);
  StatementUse use(m_upsert);
  use->BindText(1, game);
  use->BindText(2, device);
  use->BindText(3, name);
  use->BindInt64(4, score);
  use->BindInt64(5, nowMicros);
  if (!use->Step()) throw SqliteError("the score post returned no row");
  ScoreEntry entry = ReadEntry(m_upsert);
  // RETURNING rows are produced before the change is final; stepping to the end commits it.
  while (use->Step()) {
  }
  return entry;
}

std::vector<ScoreEntry> ScoreStore::Top(std::string_view game, int64_t sinceMicros, size_t limit) {
  // A reader that failed is dropped with its exception rather than handed back.
  std::unique_ptr<Reader> reader = TakeReader();
  std::vector<ScoreEntry> entries;
  {
    StatementUse use(reader->top);
    use->BindText(1, game);
    use->BindInt64(2, sinceMicros);
    use->BindInt64(
        3, static_cast<int64_t>(std::min<size_t>(limit, std::numeric_limits<int64_t>::max())));
    while (use->Step()) entries.push_back(ReadEntry(reader->top));
  }
  ReturnReader(std::move(reader));
  return entries;
}

std::optional<ScoreEntry> ScoreStore::Find(std::string_view game, std::string_view device) {
  std::unique_ptr<Reader> reader = TakeReader();
  std::optional<ScoreEntry> entry;
  {
    StatementUse use(reader->find);
    use->BindText(1, game);
    use->BindText(2, device);
    if (use->Step()) entry = ReadEntry(reader->find);
  }
  ReturnReader(std::move(reader));
  return entry;
}

}  // namespace tarnel::server
