#include <tarnel/server/postgres/PostgresScoreStore.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace tarnel::server {

namespace {

constexpr int kSchemaVersion = 1;
// Any fixed number: it names the lock that servers sharing the database take for the schema.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7361726)";
constexpr size_t kMaxIdleReaders = 16;
constexpr int64_t kMaxMergedDays = 64;

// A batch goes in as one prepared statement, the folded posts as one array per column: a
// single statement is a transaction of its own, so a batch costs one round trip.
constexpr const char* kUpsert =
    "INSERT INTO scores (game, device, name, score, set_at, day)"
    " SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::bigint[], $5::bigint[],"
    " $6::bigint[])"
    " ON CONFLICT (game, device) DO UPDATE SET"
    " name = EXCLUDED.name,"
    " set_at = CASE WHEN EXCLUDED.score > scores.score THEN EXCLUDED.set_at ELSE scores.set_at END,"
    " day = CASE WHEN EXCLUDED.score > scores.score THEN EXCLUDED.day ELSE scores.day END,"
    " score = GREATEST(scores.score, EXCLUDED.score)";
constexpr const char* kFind =
    "SELECT device, name, score, set_at FROM scores WHERE game = $1 AND device = $2";
constexpr const char* kAllTime =
    "SELECT device, name, score, set_at FROM scores WHERE game = $1"
    " ORDER BY score DESC, set_at ASC, device ASC LIMIT $2::bigint";
constexpr const char* kLastDay = "SELECT day FROM scores WHERE game = $1 ORDER BY day DESC LIMIT 1";
// Each day of the period gives its best from the day index; the period's best are the best of
// those, so no more rows are read than the days times the answer's length.
constexpr const char* kPeriod =
    "SELECT s.device, s.name, s.score, s.set_at"
    " FROM generate_series($3::bigint, $4::bigint) AS d(day)"
    " CROSS JOIN LATERAL (SELECT device, name, score, set_at FROM scores"
    "  WHERE game = $1 AND day = d.day AND set_at >= $2::bigint"
    "  ORDER BY score DESC, set_at ASC, device ASC LIMIT $5::bigint) AS s"
    " ORDER BY s.score DESC, s.set_at ASC, s.device ASC LIMIT $5::bigint";
constexpr const char* kSince =
    "SELECT device, name, score, set_at FROM scores WHERE game = $1 AND set_at >= $2::bigint"
    " ORDER BY score DESC, set_at ASC, device ASC LIMIT $3::bigint";

// Runs `work` in a transaction: committed when it succeeds, rolled back when it fails. Sets
// `broken` when not even the rollback went through: the connection is then of no more use.
template <typename Work>
Result<void> InTransaction(PgConnection& db, Work&& work, bool* broken = nullptr) {
  TARNEL_TRY_VOID(db.Exec("BEGIN"));
  Result<void> done = work();
  if (done) done = db.Exec("COMMIT");
  if (!done) {
    Result<void> rolledBack = db.Exec("ROLLBACK");
    if (!rolledBack && broken != nullptr) *broken = true;
  }
  return done;
}

Result<void> Migrate(PgConnection& db) {
  return InTransaction(db, [&]() -> Result<void> {
    TARNEL_TRY_VOID(db.Exec(kSchemaLock));
    TARNEL_TRY_VOID(db.Exec("CREATE TABLE IF NOT EXISTS tarnel_schema (version INTEGER NOT NULL)"));
    TARNEL_TRY(PgResult version, db.Query("SELECT version FROM tarnel_schema", {}));
    if (version.Rows() > 0 && version.Int64(0, 0) > kSchemaVersion)
      return Fail("the database was made by a newer server (schema " + version.Text(0, 0) + ")");
    // Devices compare as bytes, as they do in the ranking's order on every server.
    TARNEL_TRY_VOID(
        db.Exec("CREATE TABLE IF NOT EXISTS scores ("
                " game TEXT NOT NULL,"
                " device TEXT COLLATE \"C\" NOT NULL,"
                " name TEXT NOT NULL,"
                " score BIGINT NOT NULL,"
                " set_at BIGINT NOT NULL,"
                " day BIGINT NOT NULL,"
                " PRIMARY KEY (game, device))"));
    TARNEL_TRY_VOID(db.Exec(
        "CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, set_at ASC, device)"));
    TARNEL_TRY_VOID(
        db.Exec("CREATE INDEX IF NOT EXISTS scores_day ON scores"
                " (game, day, score DESC, set_at ASC, device)"));
    if (version.Rows() == 0)
      TARNEL_TRY_VOID(db.Exec("INSERT INTO tarnel_schema (version) VALUES (1)"));
    return Ok();
  });
}

std::vector<ScoreEntry> Entries(const PgResult& result) {
  std::vector<ScoreEntry> entries;
  entries.reserve(static_cast<size_t>(result.Rows()));
  for (int row = 0; row < result.Rows(); ++row)
    entries.push_back(ScoreEntry{result.Text(row, 0), result.Text(row, 1), result.Int64(row, 2),
                                 result.Int64(row, 3)});
  return entries;
}

// Appends `value` to an array literal as a quoted element, so that commas, braces, quotes and
// blanks in names stay part of the text.
void AppendElement(std::string& array, std::string_view value) {
  array += array.size() > 1 ? ",\"" : "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') array += '\\';
    array += c;
  }
  array += '"';
}

std::string Limit(size_t limit) {
  return std::to_string(std::min<size_t>(limit, std::numeric_limits<int64_t>::max()));
}

}  // namespace

template <typename Read>
auto PostgresScoreStore::WithReader(Read&& read) -> decltype(read(std::declval<PgConnection&>())) {
  TARNEL_TRY(PgConnection reader, TakeReader());
  auto result = read(reader);
  if (result) ReturnReader(std::move(reader));
  return result;
}

Result<std::unique_ptr<PostgresScoreStore>> PostgresScoreStore::Open(const std::string& uri) {
  std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(uri));
  {
    // The statements are prepared against the schema, so it comes first.
    TARNEL_TRY(PgConnection schema, PgConnection::Connect(uri));
    TARNEL_TRY_VOID(Migrate(schema));
  }
  TARNEL_TRY(PgConnection reader, store->Connect());
  store->ReturnReader(std::move(reader));
  store->StartWriter();
  return store;
}

PostgresScoreStore::PostgresScoreStore(std::string uri) : m_uri(std::move(uri)) {}

PostgresScoreStore::~PostgresScoreStore() {
  StopWriter();
}

Result<PgConnection> PostgresScoreStore::Connect() const {
  TARNEL_TRY(PgConnection connection, PgConnection::Connect(m_uri));
  TARNEL_TRY_VOID(connection.Prepare("find", kFind));
  TARNEL_TRY_VOID(connection.Prepare("all_time", kAllTime));
  TARNEL_TRY_VOID(connection.Prepare("last_day", kLastDay));
  TARNEL_TRY_VOID(connection.Prepare("period", kPeriod));
  TARNEL_TRY_VOID(connection.Prepare("since", kSince));
  TARNEL_TRY_VOID(connection.Prepare("upsert", kUpsert));
  return connection;
}

Result<PgConnection> PostgresScoreStore::TakeReader() {
  {
    std::lock_guard lock(m_readersMutex);
    if (!m_idleReaders.empty()) {
      PgConnection reader = std::move(m_idleReaders.back());
      m_idleReaders.pop_back();
      return reader;
    }
  }
  return Connect();
}

void PostgresScoreStore::ReturnReader(PgConnection reader) {
  std::lock_guard lock(m_readersMutex);
  if (m_idleReaders.size() < kMaxIdleReaders && reader.Healthy())
    m_idleReaders.push_back(std::move(reader));
}

Result<void> PostgresScoreStore::CommitBatch(const std::vector<ScorePostRecord>& posts) {
  if (!m_writer || !m_writer->Healthy()) {
    m_writer.reset();
    TARNEL_TRY(m_writer, Connect());
  }
  const std::vector<ScorePostRecord> folded = FoldPosts(posts);
  if (folded.empty()) return Ok();
  std::vector<std::string> columns(6, "{");
  for (const ScorePostRecord& post : folded) {
    AppendElement(columns[0], post.game);
    AppendElement(columns[1], post.device);
    AppendElement(columns[2], post.name);
    AppendElement(columns[3], std::to_string(post.score));
    AppendElement(columns[4], std::to_string(post.atMicros));
    AppendElement(columns[5], std::to_string(DayOfMicros(post.atMicros)));
  }
  for (std::string& column : columns) column += '}';
  Result<PgResult> stored = m_writer->Run("upsert", columns);
  if (!stored) {
    // A broken connection is made anew for the next batch; a refused statement keeps it.
    if (!m_writer->Healthy()) m_writer.reset();
    return Fail(std::move(stored.error()));
  }
  return Ok();
}

Result<std::vector<ScoreEntry>> PostgresScoreStore::Top(std::string_view game, int64_t sinceMicros,
                                                        size_t limit) {
  return WithReader([&](PgConnection& reader) -> Result<std::vector<ScoreEntry>> {
    std::string gameText(game);
    if (limit == 0) return std::vector<ScoreEntry>();
    if (sinceMicros == std::numeric_limits<int64_t>::min()) {
      TARNEL_TRY(PgResult rows, reader.Run("all_time", {gameText, Limit(limit)}));
      return Entries(rows);
    }
    int64_t firstDay = DayOfMicros(sinceMicros);
    TARNEL_TRY(PgResult last, reader.Run("last_day", {gameText}));
    if (last.Rows() == 0 || last.Int64(0, 0) < firstDay) return std::vector<ScoreEntry>();
    int64_t lastDay = last.Int64(0, 0);
    if (lastDay - firstDay < kMaxMergedDays) {
      TARNEL_TRY(PgResult rows, reader.Run("period", {gameText, std::to_string(sinceMicros),
                                                      std::to_string(firstDay),
                                                      std::to_string(lastDay), Limit(limit)}));
      return Entries(rows);
    }
    TARNEL_TRY(PgResult rows,
               reader.Run("since", {gameText, std::to_string(sinceMicros), Limit(limit)}));
    return Entries(rows);
  });
}

Result<std::optional<ScoreEntry>> PostgresScoreStore::Find(std::string_view game,
                                                           std::string_view device) {
  return WithReader([&](PgConnection& reader) -> Result<std::optional<ScoreEntry>> {
    TARNEL_TRY(PgResult rows, reader.Run("find", {std::string(game), std::string(device)}));
    std::vector<ScoreEntry> entries = Entries(rows);
    if (entries.empty()) return std::optional<ScoreEntry>();
    return std::optional<ScoreEntry>(std::move(entries.front()));
  });
}

Result<void> PostgresScoreStore::Check() {
  return WithReader([&](PgConnection& reader) -> Result<void> {
    TARNEL_TRY_VOID(reader.Query("SELECT 1", {}));
    return Ok();
  });
}

}  // namespace tarnel::server
