/*
 * Opens SQLite connections, runs SQL on them and turns SQLite's failure codes into Errors. A
 * Database owns the connection; a Statement owns its prepared statement and only borrows the
 * connection pointer, which it needs for error texts. A prepared statement goes through Prepare,
 * the Bind calls, Step until it gives false, then Reset before it is bound again. Error texts live
 * in the connection until its next call, so they are copied at once.
 */
#include <tarnel/sqlite/Sqlite.h>

#include <sqlite3.h>

#include <utility>

namespace tarnel::sqlite {

namespace {

// `db` is null when SQLite could not even allocate a connection; the text then comes from the code
// alone.
Error ErrorOf(sqlite3* db, int code, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return Error(std::move(message), code);
}

std::string Quoted(std::string_view sql) {
  std::string text = "cannot run \"";
  text += sql;
  text += '"';
  return text;
}

}  // namespace

bool IsDamage(const Error& error) {
  // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xFF is 11, SQLITE_CORRUPT.
  const int primary = error.code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Result<Database> Database::Open(const std::string& name, OpenOptions options) {
  int flags = 0;
  switch (options.access) {
    case Access::ReadWrite:
      flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
    case Access::ReadOnly:
      flags = SQLITE_OPEN_READONLY;
      break;
    case Access::Memory:
      flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY;
      break;
  }
  if (options.uri) flags |= SQLITE_OPEN_URI;
  if (options.ownerSerializes) flags |= SQLITE_OPEN_NOMUTEX;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  // Owned at once: SQLite hands out a connection even when opening fails, to say why.
  Database db(raw);
  if (rc != SQLITE_OK) return Fail(ErrorOf(raw, rc, "cannot open " + name));
  // Off by default; without it Step would report only primary codes.
  sqlite3_extended_result_codes(raw, 1);
  return db;
}

Database::Database(Database&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(m_db);
    m_db = std::exchange(other.m_db, nullptr);
  }
  return *this;
}

Database::~Database() {
  // Unlike sqlite3_close, the v2 call accepts a connection with statements left and puts off the
  // closing until they are finalized.
  sqlite3_close_v2(m_db);
}

Result<void> Database::Exec(std::string_view sql) {
  // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
  const std::string text(sql);
  char* error = nullptr;
  const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error);
  if (rc == SQLITE_OK) return Ok();
  std::string message = Quoted(sql) + ": " + (error != nullptr ? error : sqlite3_errmsg(m_db));
  sqlite3_free(error);
  return Fail(std::move(message), rc);
}

Result<std::vector<std::string>> Database::FirstColumn(std::string_view sql) {
  TARNEL_TRY(Statement statement, Statement::Prepare(*this, sql));
  // Declared after `statement`, so it is destroyed first and resets a statement that still exists.
  StatementUse use(statement);
  std::vector<std::string> rows;
  while (true) {
    TARNEL_TRY(bool row, use->Step());
    if (!row) break;
    rows.push_back(statement.ColumnText(0));
  }
  return rows;
}

void Database::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(m_db, milliseconds);
}

int64_t Database::Changes() const {
  return sqlite3_changes(m_db);
}

Result<Statement> Statement::Prepare(const Database& db, std::string_view sql, bool persistent) {
  sqlite3_stmt* raw = nullptr;
  // The length is passed, so `sql` needs no NUL. Only its first statement is compiled.
  const int rc = sqlite3_prepare_v3(db.m_db, sql.data(), static_cast<int>(sql.size()),
                                    persistent ? SQLITE_PREPARE_PERSISTENT : 0, &raw, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(raw);
    // Qualified because the member ErrorOf hides the free function.
    return Fail(sqlite::ErrorOf(db.m_db, rc, "cannot prepare \"" + std::string(sql) + "\""));
  }
  Statement statement;
  statement.m_db = db.m_db;
  statement.m_stmt = raw;
  return statement;
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(m_stmt);
    m_db = other.m_db;
    m_stmt = std::exchange(other.m_stmt, nullptr);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(m_stmt);
}

Error Statement::ErrorOf(std::string_view what) const {
  // The Bind calls keep no code, so it is read back from the connection, before any other call
  // replaces it.
  return sqlite::ErrorOf(m_db, sqlite3_extended_errcode(m_db), what);
}

Result<void> Statement::BindText(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so `value` may go away after the call.
  if (sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK)
    return Fail(ErrorOf("cannot bind a text"));
  return Ok();
}

Result<void> Statement::BindInt64(int index, int64_t value) {
  if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
    return Fail(ErrorOf("cannot bind an integer"));
  return Ok();
}

Result<void> Statement::BindDouble(int index, double value) {
  if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
    return Fail(ErrorOf("cannot bind a number"));
  return Ok();
}

Result<bool> Statement::Step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return Fail(sqlite::ErrorOf(m_db, rc, Quoted(sqlite3_sql(m_stmt))));
}

// Ask before reading the column as another type: a conversion leaves the reported type undefined.
ColumnType Statement::Type(int index) const {
  switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
      return ColumnType::Integer;
    case SQLITE_FLOAT:
      return ColumnType::Float;
    case SQLITE_TEXT:
      return ColumnType::Text;
    case SQLITE_BLOB:
      return ColumnType::Blob;
    default:
      return ColumnType::Null;
  }
}

int64_t Statement::ColumnInt64(int index) const {
  return sqlite3_column_int64(m_stmt, index);
}

double Statement::ColumnDouble(int index) const {
  return sqlite3_column_double(m_stmt, index);
}

std::string Statement::ColumnText(int index) const {
  // Text first, then its byte count, since the conversion to text can change the length. NULL
  // gives an empty string, which only Type tells from an empty text.
  const unsigned char* text = sqlite3_column_text(m_stmt, index);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(m_stmt, index)));
}

void Statement::Reset() noexcept {
  // The result is ignored: it repeats the failure that Step already returned.
  sqlite3_reset(m_stmt);
  // sqlite3_reset keeps bindings; an unbound parameter would otherwise reuse the last value.
  sqlite3_clear_bindings(m_stmt);
}

}  // namespace tarnel::sqlite
