#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Result.h>

struct pg_conn;
struct pg_result;

namespace tarnel::server {

// libpq's text as one line for the log: its lines (a message, then DETAIL, HINT or "Is the
// server running...?") joined by "; ", the indentation and trailing line break dropped.
std::string OneLine(std::string_view text);

// Owns one query result. Move-only. Failures of PostgreSQL are Results whose message carries
// the server's or libpq's own text.
class PgResult {
 public:
  explicit PgResult(pg_result* result = nullptr) : m_result(result) {}
  PgResult(PgResult&& other) noexcept;
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  ~PgResult();

  int Rows() const;
  std::string Text(int row, int column) const;
  int64_t Int64(int row, int column) const;

 private:
  pg_result* m_result = nullptr;
};

// Owns one connection. Values only ever reach SQL as bound parameters. Move-only.
class PgConnection {
 public:
  // Connects to a "postgresql://..." URI.
  static Result<PgConnection> Connect(const std::string& uri);

  PgConnection() = default;

  PgConnection(PgConnection&& other) noexcept;
  PgConnection& operator=(PgConnection&& other) noexcept;
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;
  ~PgConnection();

  // Statements without parameters (schema, transactions).
  Result<void> Exec(const char* sql);
  // `sql` with $1.. bound to `params` as text.
  Result<PgResult> Query(const char* sql, const std::vector<std::string>& params);
  // A named statement prepared once per connection, then run with bound text parameters.
  Result<void> Prepare(const char* name, const char* sql);
  Result<PgResult> Run(const char* name, const std::vector<std::string>& params);

  // Whether the connection still works; a broken one is dropped and made anew by its owner.
  bool Healthy() const;

 private:
  explicit PgConnection(pg_conn* conn) : m_conn(conn) {}
  Result<PgResult> Check(pg_result* result, std::string_view what);
  pg_conn* m_conn = nullptr;
};

}  // namespace tarnel::server
