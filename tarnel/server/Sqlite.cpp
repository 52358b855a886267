/*
 * Wraps the SQLite C API so that handles are released by destructors and failures to open,
 * prepare, bind or step are thrown as SqliteError. A statement copies the raw connection pointer
 * when it is prepared, so moving the SqliteDatabase leaves it valid, while closing the connection
 * does not. One use binds values, steps until false while reading columns, then resets before the
 * next values are bound.
 */
#include <tarnel/server/Sqlite.h>

#include <sqlite3.h>

#include <utility>

namespace tarnel::server {

namespace {

// Has to run before another call on the same connection, which could replace the error text.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  throw SqliteError(message);
}

}  // namespace

SqliteDatabase SqliteDatabase::Open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // NOMUTEX: the owner serialises access itself, so SQLite's own locking would be paid twice.
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "cannot open " + file.string() + ": " +
                          (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // A failed open can still hand back a handle, which has to be closed, but only after its
    // message was copied.
    sqlite3_close(db);
    throw SqliteError(message);
  }
  sqlite3_extended_result_codes(db, 1);
  return SqliteDatabase(db);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    // The old connection is closed first; its statements must be finalised by then, or
    // sqlite3_close refuses with SQLITE_BUSY.
    sqlite3_close(m_db);
    m_db = std::exchange(other.m_db, nullptr);
  }
  return *this;
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close(m_db);
}

void SqliteDatabase::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = std::string("cannot run \"") + sql +
                          "\": " + (error != nullptr ? error : sqlite3_errmsg(m_db));
    // SQLite allocated this text, so it is freed here, after the copy and before the throw.
    sqlite3_free(error);
    throw SqliteError(message);
  }
}

SqliteStatement::SqliteStatement(const SqliteDatabase& db, const char* sql) : m_db(db.Handle()) {
  if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
    Fail(m_db, std::string("cannot prepare \"") + sql + "\"");
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(m_stmt);
    m_db = other.m_db;
    m_stmt = std::exchange(other.m_stmt, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(m_stmt);
}

void SqliteStatement::BindText(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `value` need only live for this call.
  if (sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK)
    Fail(m_db, "cannot bind a text");
}

void SqliteStatement::BindInt64(int index, int64_t value) {
  if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) Fail(m_db, "cannot bind an integer");
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(m_db, std::string("cannot run \"") + sqlite3_sql(m_stmt) + "\"");
}

int64_t SqliteStatement::ColumnInt64(int index) const {
  return sqlite3_column_int64(m_stmt, index);
}

std::string SqliteStatement::ColumnText(int index) const {
  const unsigned char* text = sqlite3_column_text(m_stmt, index);
  if (text == nullptr) return {};
  // The length is asked for after the text, so it counts the UTF-8 form, and text with embedded
  // zero bytes comes back whole. SQL NULL gives an empty string.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(m_stmt, index)));
}

void SqliteStatement::Reset() noexcept {
  sqlite3_reset(m_stmt);
  // sqlite3_reset alone keeps the old values bound.
  sqlite3_clear_bindings(m_stmt);
}

}  // namespace tarnel::server
