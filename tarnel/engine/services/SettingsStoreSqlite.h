#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace tarnel {

// Move-only owner of an SQLite connection. Closing uses sqlite3_close_v2, so a connection whose
// statements are still alive is closed as soon as the last of them is finalised.
class SqliteConnection {
 public:
  SqliteConnection() = default;
  explicit SqliteConnection(sqlite3* db) : m_db(db) {}

  sqlite3* get() const { return m_db.get(); }
  explicit operator bool() const { return m_db != nullptr; }
  void reset() { m_db.reset(); }
  // The connection's last error text, or "out of memory" when there is no connection.
  std::string ErrorText() const {
    return m_db ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(SQLITE_NOMEM);
  }

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  std::unique_ptr<sqlite3, Close> m_db;
};

// Move-only owner of a prepared statement. Use() hands it out reset and unbound, and resets it
// again when the returned scope ends, so a cached statement never holds a read lock between
// calls.
class SqliteStatement {
 public:
  SqliteStatement() = default;

  // Prepares `sql` for repeated use. Returns an empty statement when preparing fails; the
  // connection's error text says why.
  static SqliteStatement Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &raw, nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      return {};
    }
    SqliteStatement statement;
    statement.m_stmt.reset(raw);
    return statement;
  }

  sqlite3_stmt* get() const { return m_stmt.get(); }
  explicit operator bool() const { return m_stmt != nullptr; }

  class Scope {
   public:
    explicit Scope(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Scope() {
      sqlite3_reset(m_stmt);
      sqlite3_clear_bindings(m_stmt);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }

   private:
    sqlite3_stmt* m_stmt;
  };
  Scope Use() const { return Scope(m_stmt.get()); }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  std::unique_ptr<sqlite3_stmt, Finalize> m_stmt;
};

}  // namespace tarnel
