/*
 * Wraps libpq so that connections and results free themselves and errors come back as one-line
 * failures. Connect opens a session and sets it up; Exec, Query, Prepare and Run each hand libpq's
 * raw result to Check, which takes ownership and either fails or passes it on as a PgResult. A
 * statement must be prepared on the same connection before Run can name it.
 */
#include <tarnel/server/postgres/PgConnection.h>

#include <libpq-fe.h>

#include <cstdlib>
#include <utility>

namespace tarnel::server {

// The separator is written only once text follows a break, so leading and trailing breaks leave
// nothing: "a\n\tb\n" becomes "a; b".
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  bool broken = false;  // inside a run of line breaks and the indentation after them
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      broken = true;
      continue;
    }
    if (broken && (c == ' ' || c == '\t')) continue;
    if (broken) {
      if (!line.empty()) line += "; ";
      broken = false;
    }
    line += c == '\t' ? ' ' : c;
  }
  return line;
}

// The source is left with null, which PQclear accepts, so the result is freed once.
PgResult::PgResult(PgResult&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}

PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    PQclear(m_result);
    m_result = std::exchange(other.m_result, nullptr);
  }
  return *this;
}

PgResult::~PgResult() {
  PQclear(m_result);
}

int PgResult::Rows() const {
  return PQntuples(m_result);
}

// An SQL null reads as an empty string, just like an empty value.
std::string PgResult::Text(int row, int column) const {
  return std::string(PQgetvalue(m_result, row, column),
                     static_cast<size_t>(PQgetlength(m_result, row, column)));
}

// Relies on results arriving as text. strtoll gives 0 for an SQL null and clamps a number out of
// range.
int64_t PgResult::Int64(int row, int column) const {
  return std::strtoll(PQgetvalue(m_result, row, column), nullptr, 10);
}

Result<PgConnection> PgConnection::Connect(const std::string& uri) {
  PGconn* conn = PQconnectdb(uri.c_str());
  if (conn == nullptr) return Fail("cannot connect to PostgreSQL: out of memory");
  // A failed attempt still yields an object to release with PQfinish. It owns the error text,
  // which is therefore copied first.
  if (PQstatus(conn) != CONNECTION_OK) {
    // The URI may hold a password: only libpq's message is shown.
    std::string message = "cannot connect to PostgreSQL: " + OneLine(PQerrorMessage(conn));
    PQfinish(conn);
    return Fail(std::move(message));
  }
  // Owns the session from here on, so it is closed if a SET below fails.
  PgConnection connection(conn);
  // Names and devices are UTF-8 whatever the server's default is.
  TARNEL_TRY_VOID(connection.Exec("SET client_encoding = 'UTF8'"));
  // libpq prints notices on standard error itself ("relation ... already exists, skipping" at
  // every start); warnings and errors still come back as results.
  TARNEL_TRY_VOID(connection.Exec("SET client_min_messages = warning"));
  return connection;
}

PgConnection::PgConnection(PgConnection&& other) noexcept
    : m_conn(std::exchange(other.m_conn, nullptr)) {}

PgConnection& PgConnection::operator=(PgConnection&& other) noexcept {
  if (this != &other) {
    if (m_conn != nullptr) PQfinish(m_conn);
    m_conn = std::exchange(other.m_conn, nullptr);
  }
  return *this;
}

PgConnection::~PgConnection() {
  if (m_conn != nullptr) PQfinish(m_conn);
}

// Takes ownership of `result` before looking at it, so it is freed on failure too, after its
// message has been copied. libpq returns null when it could not send the command or ran out of
// memory; the reason is then on the connection. Any status but the two accepted ones fails, an
// empty query included.
Result<PgResult> PgConnection::Check(pg_result* result, std::string_view what) {
  PgResult owned(result);
  ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    return Fail(std::string(what) + ": " +
                OneLine(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)));
  }
  return owned;
}

Result<void> PgConnection::Exec(const char* sql) {
  TARNEL_TRY_VOID(Check(PQexec(m_conn, sql), std::string("cannot run \"") + sql + "\""));
  return Ok();
}

namespace {

// The pointers lead into `params`, which must stay alive and unchanged until libpq has sent them.
std::vector<const char*> Values(const std::vector<std::string>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const std::string& param : params) values.push_back(param.c_str());
  return values;
}

}  // namespace

Result<PgResult> PgConnection::Query(const char* sql, const std::vector<std::string>& params) {
  std::vector<const char*> values = Values(params);
  // Values travel apart from the SQL, so they need no quoting. The server infers their types, and
  // the final 0 asks for text results.
  return Check(PQexecParams(m_conn, sql, static_cast<int>(values.size()), nullptr, values.data(),
                            nullptr, nullptr, 0),
               std::string("cannot run \"") + sql + "\"");
}

Result<void> PgConnection::Prepare(const char* name, const char* sql) {
  TARNEL_TRY_VOID(Check(PQprepare(m_conn, name, sql, 0, nullptr),
                        std::string("cannot prepare \"") + sql + "\""));
  return Ok();
}

Result<PgResult> PgConnection::Run(const char* name, const std::vector<std::string>& params) {
  std::vector<const char*> values = Values(params);
  return Check(PQexecPrepared(m_conn, name, static_cast<int>(values.size()), values.data(), nullptr,
                              nullptr, 0),
               std::string("cannot run the statement ") + name);
}

// Reports the state libpq last saw, without asking the server: a dropped connection shows only
// after a command has failed on it.
bool PgConnection::Healthy() const {
  return m_conn != nullptr && PQstatus(m_conn) == CONNECTION_OK;
}

}  // namespace tarnel::server
