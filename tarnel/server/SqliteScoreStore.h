#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <tarnel/server/ScoreStore.h>
#include <tarnel/sqlite/Sqlite.h>

namespace tarnel::server {

// The score board in one SQLite file (WAL, synchronous NORMAL), the embedded default. A batch
// is reported stored once its commit is in the WAL file, so it survives a killed process; a
// power loss may take the last batches (the WAL is synced at checkpoints). Rankings read on
// pooled connections of their own, in parallel with the writer.
//
// Table scores (game, device, name, score, set_at, day), primary key (game, device); `day` is
// the UTC day of set_at. Index (game, score, set_at) answers all-time rankings; index
// (game, day, score, set_at) answers a period by merging the best of each of its days.
class SqliteScoreStore final : public ScoreStore {
 public:
  // Opens or creates the file and creates or migrates its schema.
  static Result<std::unique_ptr<SqliteScoreStore>> Open(const std::filesystem::path& file);
  ~SqliteScoreStore() override;

  Result<std::vector<ScoreEntry>> Top(std::string_view game, int64_t sinceMicros,
                                      size_t limit) override;
  Result<std::optional<ScoreEntry>> Find(std::string_view game, std::string_view device) override;
  Result<void> Check() override;
  std::string_view Kind() const override { return "sqlite"; }

 protected:
  Result<void> CommitBatch(const std::vector<ScorePostRecord>& posts) override;

 private:
  struct Reader;
  SqliteScoreStore(std::filesystem::path file, sqlite::Database db, sqlite::Statement upsert);
  Result<std::unique_ptr<Reader>> TakeReader();
  void ReturnReader(std::unique_ptr<Reader> reader);
  // Runs `read` on a pooled reader. The reader goes back to the pool only when the read
  // succeeded (a failed one may be broken), and only after every statement the read used has
  // been reset: another thread may take it at once, and a connection is never used by two
  // threads at a time.
  template <typename Read>
  auto WithReader(Read&& read) -> decltype(read(std::declval<Reader&>()));

  std::filesystem::path m_file;
  sqlite::Database m_db;  // the writer's, used on the writer thread only
  sqlite::Statement m_upsert;
  std::mutex m_readersMutex;
  std::vector<std::unique_ptr<Reader>> m_idleReaders;
};

}  // namespace tarnel::server
