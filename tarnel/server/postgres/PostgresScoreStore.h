#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <tarnel/server/ScoreStore.h>
#include <tarnel/server/postgres/PgConnection.h>

namespace tarnel::server {

// The score board in a PostgreSQL database, for several servers behind a load balancer sharing
// one board (and PostgreSQL's own replication). Same table and indexes as the SQLite board;
// the schema is created or migrated under an advisory lock, so servers starting together do it
// once. Each batch is one transaction, reported stored once PostgreSQL has committed it.
class PostgresScoreStore final : public ScoreStore {
 public:
  // Connects, creates or migrates the schema.
  static Result<std::unique_ptr<PostgresScoreStore>> Open(const std::string& uri);
  ~PostgresScoreStore() override;

  Result<std::vector<ScoreEntry>> Top(std::string_view game, int64_t sinceMicros,
                                      size_t limit) override;
  Result<std::optional<ScoreEntry>> Find(std::string_view game, std::string_view device) override;
  Result<void> Check() override;
  std::string_view Kind() const override { return "postgresql"; }

 protected:
  Result<void> CommitBatch(const std::vector<ScorePostRecord>& posts) override;

 private:
  explicit PostgresScoreStore(std::string uri);
  Result<PgConnection> Connect() const;
  Result<PgConnection> TakeReader();
  void ReturnReader(PgConnection reader);
  // Runs `read` on a pooled connection, which goes back to the pool only when the read
  // succeeded.
  template <typename Read>
  auto WithReader(Read&& read) -> decltype(read(std::declval<PgConnection&>()));

  std::string m_uri;
  std::optional<PgConnection> m_writer;  // on the writer thread only; remade after a failure
  std::mutex m_readersMutex;
  std::vector<PgConnection> m_idleReaders;
};

}  // namespace tarnel::server
