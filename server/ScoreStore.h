#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Sqlite.h"

namespace tarnel::server {

// One player's entry on a game's board: the best score of a device, the name last posted from
// it and when that best score was set.
struct ScoreEntry {
  std::string device;
  std::string name;
  int64_t score = 0;
  int64_t setAtMicros = 0;  // since the Unix epoch
};

// The score board's storage: one SQLite file (WAL) holding one entry per (game, device).
// Every method may be called from any thread. Posts are serialised on one writing connection;
// reads run in parallel on connections of their own and see every post that has returned.
// Storage failures throw SqliteError; a failed post leaves the entry as it was.
class ScoreStore {
 public:
  // Opens or creates the file and its schema. Throws SqliteError.
  static std::unique_ptr<ScoreStore> Open(const std::filesystem::path& file);

  // Records a post: the entry keeps the higher of its score and `score` (a new best takes the
  // time `nowMicros`; an equal or lower score keeps the time of the earlier best) and takes
  // `name` in any case. Returns the entry as stored afterwards.
  ScoreEntry Post(std::string_view game, std::string_view device, std::string_view name,
                  int64_t score, int64_t nowMicros);

  // At most `limit` entries of the game whose best score was set at or after `sinceMicros`,
  // best first; equal scores in the order they were set.
  std::vector<ScoreEntry> Top(std::string_view game, int64_t sinceMicros, size_t limit);

  std::optional<ScoreEntry> Find(std::string_view game, std::string_view device);

  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

 private:
  struct Reader;
  ScoreStore(std::filesystem::path file, SqliteDatabase db);
  std::unique_ptr<Reader> TakeReader();
  void ReturnReader(std::unique_ptr<Reader> reader);

  std::filesystem::path m_file;
  std::mutex m_writeMutex;
  SqliteDatabase m_db;
  SqliteStatement m_upsert;
  std::mutex m_readersMutex;
  std::vector<std::unique_ptr<Reader>> m_idleReaders;
};

}  // namespace tarnel::server
