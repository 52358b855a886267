#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <tarnel/server/StoreError.h>

struct sqlite3;
struct sqlite3_stmt;

namespace tarnel::server {

// Any failure of SQLite: the message carries SQLite's own text and what we were doing.
class SqliteError : public StoreError {
 public:
  using StoreError::StoreError;
};

// Owns one open sqlite3 connection. Move-only; closing happens in the destructor.
class SqliteDatabase {
 public:
  // Opens (creating when missing) the database file read-write. Throws SqliteError.
  static SqliteDatabase Open(const std::filesystem::path& file);

  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  ~SqliteDatabase();

  // Runs statements that take no parameters (schema, pragmas). Throws SqliteError.
  void Exec(const char* sql);
  sqlite3* Handle() const { return m_db; }

 private:
  explicit SqliteDatabase(sqlite3* db) : m_db(db) {}
  sqlite3* m_db = nullptr;
};

// Owns one prepared statement of a connection that must outlive it. Values only ever reach
// SQL through the Bind calls. Move-only.
class SqliteStatement {
 public:
  // Throws SqliteError when the SQL does not compile.
  SqliteStatement(const SqliteDatabase& db, const char* sql);
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Parameters are numbered from 1, as in SQL's ?1.
  void BindText(int index, std::string_view value);
  void BindInt64(int index, int64_t value);

  // One step: true while a row is available, false once done. Throws SqliteError.
  bool Step();

  // Columns are numbered from 0.
  int64_t ColumnInt64(int index) const;
  std::string ColumnText(int index) const;

  // Makes the statement ready for the next use and drops its bindings. Called after every use
  // so that a finished read never keeps its snapshot open (that would stall WAL checkpoints).
  void Reset() noexcept;

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
};

// Resets a statement when the scope that uses it ends, however it ends.
class StatementUse {
 public:
  explicit StatementUse(SqliteStatement& statement) : m_statement(statement) {}
  ~StatementUse() { m_statement.Reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  SqliteStatement* operator->() { return &m_statement; }

 private:
  SqliteStatement& m_statement;
};

}  // namespace tarnel::server
