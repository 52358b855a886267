#pragma once

// The one SQLite wrapper of the project: the engine's settings file and the reference server's
// score board both reach SQLite through it. Owners of a connection and of a prepared statement,
// RAII both, with every failure a tarnel::Result whose Error carries SQLite's own text, what
// was being done, and SQLite's extended result code as its `code`. Values only ever reach SQL
// through the Bind calls. SQLite's own header and types stay inside the library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Result.h>

struct sqlite3;
struct sqlite3_stmt;

namespace tarnel::sqlite {

enum class Access {
  ReadWrite,  // created when missing
  ReadOnly,
  Memory,  // a private database in memory; the name is only a label
};

struct OpenOptions {
  Access access = Access::ReadWrite;
  bool uri = false;  // the name is a "file:" URI with query parameters (mode=ro, immutable=1)
  // The owner never uses the connection from two threads at once, so SQLite's own mutex
  // would only be paid for twice.
  bool ownerSerializes = false;
};

// Whether a failure says the file is not a database or is damaged (not merely locked or
// unreadable).
bool IsDamage(const Error& error);

// One open connection. Move-only; closed when the last statement prepared on it is gone.
class Database {
 public:
  // Even a failed open tells why (SQLite's text and code).
  static Result<Database> Open(const std::string& name, OpenOptions options = {});

  Database() = default;
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  explicit operator bool() const { return m_db != nullptr; }

  // Runs statements that take no parameters (schema, pragmas, transactions).
  Result<void> Exec(std::string_view sql);
  // Runs one statement without parameters to its end; the first column of each row as text.
  Result<std::vector<std::string>> FirstColumn(std::string_view sql);

  // How long a statement waits for another connection's lock before it fails as busy.
  void SetBusyTimeout(int milliseconds);
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int64_t Changes() const;

 private:
  friend class Statement;
  explicit Database(sqlite3* db) : m_db(db) {}
  sqlite3* m_db = nullptr;
};

enum class ColumnType { Integer, Float, Text, Blob, Null };

// One prepared statement of a connection that outlives it. Move-only.
class Statement {
 public:
  // `persistent`: the statement is kept for many uses (SQLite allocates it accordingly).
  static Result<Statement> Prepare(const Database& db, std::string_view sql,
                                   bool persistent = false);

  Statement() = default;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  explicit operator bool() const { return m_stmt != nullptr; }

  // Parameters are numbered from 1, as in SQL's ?1.
  Result<void> BindText(int index, std::string_view value);
  Result<void> BindInt64(int index, int64_t value);
  Result<void> BindDouble(int index, double value);

  // One step: true while a row is available, false once done.
  Result<bool> Step();

  // Columns of the current row, numbered from 0.
  ColumnType Type(int index) const;
  int64_t ColumnInt64(int index) const;
  double ColumnDouble(int index) const;
  std::string ColumnText(int index) const;

  // Ready for the next use, bindings dropped. Called after every use (StatementUse does it),
  // so that a finished read never keeps its snapshot open, which would stall WAL checkpoints
  // and hold a read lock between calls.
  void Reset() noexcept;

 private:
  Error ErrorOf(std::string_view what) const;

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
};

// Resets a statement when the scope that uses it ends, however it ends.
class StatementUse {
 public:
  explicit StatementUse(Statement& statement) : m_statement(statement) {}
  ~StatementUse() { m_statement.Reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  Statement* operator->() { return &m_statement; }
  Statement& operator*() { return m_statement; }

 private:
  Statement& m_statement;
};

}  // namespace tarnel::sqlite
