/*
 * Puts the settings store, which keeps its values in an SQLite file, through plain use and through
 * trouble on disk. The plain tests cover types, defaults, deletion and listing. The others damage,
 * lock or swap the file, or kill a process that is writing to it, and then look at what the store
 * returns, what it logs and which bytes are on disk. Some talk to SQLite directly, to check a file
 * or to act as another program. Where a block in braces holds a store, it closes that store before
 * the file is looked at or opened again.
 */
#include <tarnel/engine/services/SettingsStore.h>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <tarnel/base/Log.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::LogCapture;
using tarnel::SettingsStore;
using tarnel::SettingType;
using tarnel::SettingValue;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  fs::path file() const { return m_folder / "settings.db"; }
  // Files the store has set aside are known by their prefix alone, since the rest of the name is
  // not fixed.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(m_folder))
      if (entry.path().filename().string().starts_with("settings.db.damaged-"))
        out.push_back(entry.path());
    return out;
  }

  // Comes before m_folder, which takes its path while being initialised.
  tarnel::test::TempDir m_temp{"tarnel-settings"};
  const fs::path m_folder = m_temp.Path();
};

// Asks SQLite itself whether a file is sound, independently of the store under test. The answer is
// "ok" for a sound file, the first problem reported for a damaged one, and "no answer" if the
// check cannot run at all.
std::string QuickCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  // The result is not looked at here: after a failed open the prepare below fails too, and "no
  // answer" remains.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string answer = "no answer";
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // `answer` already holds its own copy of the text, which SQLite frees here. The statement has to
  // go before the connection, because sqlite3_close refuses to close while one is open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return answer;
}

// The default mode creates the file or empties it. Opening for reading and writing without trunc
// would need an existing file and leave its other bytes in place.
void WriteBytes(const fs::path& file, const std::string& bytes,
                std::ios::openmode mode = std::ios::trunc) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out | mode);
  out << bytes;
}

TEST_F(SettingsTest, ValuesSurviveReopeningWithTheirTypes) {
  // Edge values of each type: both ends of int32, the smallest positive float, an empty text, and
  // a key with quotes and SQL in it. The text with a zero byte needs its explicit length of 3, or
  // it would end after "a". The unicode literal is split because the hex escape would otherwise
  // take the "e" as another digit.
  const std::vector<std::pair<std::string, SettingValue>> cases = {
      {"zero", int32_t{0}},
      {"negative", int32_t{-1}},
      {"max", std::numeric_limits<int32_t>::max()},
      {"min", std::numeric_limits<int32_t>::min()},
      {"tenth", 0.1f},
      {"huge", -3.4e38f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"empty", std::string()},
      {"name", std::string("Player")},
      {"unicode", std::string("Gr\xC3\xBC\xC3\x9F"
                              "e \xF0\x9F\x8E\xAE")},
      {"nul inside", std::string("a\0b", 3)},
      {"quote's \"key\"; DROP TABLE settings", std::string("x")},
  };
  {
    SettingsStore settings(file());
    for (const auto& [key, value] : cases) ASSERT_TRUE(settings.Set(key, value)) << key;
  }
  SettingsStore reopened(file());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    auto stored = reopened.Get(key);
    ASSERT_TRUE(stored.has_value());
    // Compares the whole variant, so the type has to match as well as the value.
    EXPECT_EQ(*stored, value);
  }
  // Also shows that no key was split, merged or added on the way.
  EXPECT_EQ(reopened.List().size(), cases.size());
}

TEST_F(SettingsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  SettingsStore settings(file());
  ASSERT_TRUE(settings.SetInt("int", 5));
  ASSERT_TRUE(settings.SetFloat("float", 2.5f));
  ASSERT_TRUE(settings.SetString("text", "7"));

  EXPECT_EQ(settings.GetInt("missing", 42), 42);
  EXPECT_EQ(settings.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(settings.HasKey("missing"));

  // A float is never truncated into an integer, nor a numeric text parsed.
  EXPECT_EQ(settings.GetInt("float", -1), -1);
  EXPECT_EQ(settings.GetInt("text", -1), -1);
  EXPECT_EQ(settings.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(settings.GetString("int", "d"), "d");

  // Storing another type replaces the value and its type.
  ASSERT_TRUE(settings.SetString("int", "now text"));
  EXPECT_EQ(settings.GetInt("int", -1), -1);
  EXPECT_EQ(settings.GetString("int"), "now text");
}

TEST_F(SettingsTest, DeleteRemovesOnlyThatKey) {
  SettingsStore settings(file());
  ASSERT_TRUE(settings.SetInt("a", 1));
  ASSERT_TRUE(settings.SetInt("b", 2));
  EXPECT_TRUE(settings.DeleteKey("a"));
  // The result says whether there was something to delete, so the second call gives false.
  EXPECT_FALSE(settings.DeleteKey("a"));
  EXPECT_FALSE(settings.HasKey("a"));
  EXPECT_EQ(settings.GetInt("a", -1), -1);
  EXPECT_EQ(settings.GetInt("b"), 2);
}

TEST_F(SettingsTest, ListGivesKeysInOrderWithTheirTypes) {
  SettingsStore settings(file());
  // Stored in reverse, so that the order of insertion cannot pass for the order of keys.
  ASSERT_TRUE(settings.SetString("c", "x"));
  ASSERT_TRUE(settings.SetFloat("b", 0.5f));
  ASSERT_TRUE(settings.SetInt("a", 3));
  auto entries = settings.List();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].type(), SettingType::Int);
  EXPECT_EQ(entries[1].type(), SettingType::Float);
  EXPECT_EQ(entries[2].type(), SettingType::Text);
}

TEST_F(SettingsTest, NotANumberIsRefusedAndTheOldValueKept) {
  SettingsStore settings(file());
  ASSERT_TRUE(settings.SetFloat("f", 1.0f));
  // SQLite turns a bound NaN into NULL, so it could not come back as the float it was. The store
  // reports an error instead and leaves the 1.0 alone.
  const tarnel::Result<void> stored =
      settings.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  ASSERT_FALSE(stored);
  EXPECT_EQ(stored.error().message, "cannot store \"f\": not a number");
  EXPECT_EQ(settings.GetFloat("f"), 1.0f);
}

// A damaged file is set aside byte for byte, and a fresh one takes its place.
TEST_F(SettingsTest, DamagedFileIsMovedAsideAndKept) {
  struct Case {
    const char* name;
    // Called with the path of a file that does not exist yet; leaves something there that the
    // store cannot use.
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteBytes(f, std::string(4096, 'x')); }},
      {"corrupt page",
       [](const fs::path& f) {
         {
           SettingsStore settings(f);
           // 50 texts of 100 bytes make 5000 bytes, more than one page of 4096, so the table has
           // to spread beyond its root page.
           for (int i = 0; i < 50; ++i)
             ASSERT_TRUE(settings.SetString("key" + std::to_string(i), std::string(100, 'v')));
         }
         // Page 1 holds the header and schema; page 2 is the settings table's root.
         std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
         // Pages count from 1, so page 2 begins at byte 4096. With the root gone no row can be
         // reached, and the store is expected to come up empty.
         out.seekp(4096 + 0);
         out << std::string(4096, '\xFF');
       }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the last case left, so that AsideFiles counts only this one's. remove_all also
    // copes with a folder.
    for (const auto& entry : fs::directory_iterator(m_folder)) fs::remove_all(entry.path());
    c.damage(file());
    std::string before;
    // A folder has no bytes to compare, so `before` stays empty for that case and the last check
    // is skipped.
    if (fs::is_regular_file(file())) {
      std::ifstream in(file(), std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), {});
    }

    LogCapture log;
    {
      SettingsStore settings(file());
      // After the move the store has a file to write to again.
      EXPECT_TRUE(settings.persistent());
      EXPECT_TRUE(settings.List().empty());
      ASSERT_TRUE(settings.SetInt("fresh", 1));
    }
    EXPECT_EQ(SettingsStore(file()).GetInt("fresh"), 1);

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Contains("[Settings] settings file " + file().string() + " is damaged ("));
    EXPECT_TRUE(log.Contains("; moved to " + aside[0].string() + "; starting fresh"));
    if (!before.empty()) {
      std::ifstream in(aside[0], std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    }
  }
}

TEST_F(SettingsTest, WriteRefusedWhileAnotherProcessHoldsTheFileSaysWhyAndIsHarmless) {
  SettingsStore settings(file());
  ASSERT_TRUE(settings.SetInt("k", 1));

  // SQLite locks between connections, even inside one process, so a second connection can play the
  // other process.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    // The lock is released only further down, so this call has to give up with an error and cannot
    // wait for the file to come free.
    const tarnel::Result<void> stored = settings.SetInt("k", 2);
    ASSERT_FALSE(stored);
    EXPECT_NE(stored.error().message.find("cannot store \"k\" in " + file().string()),
              std::string::npos)
        << stored.error().message;
  }
  // Frees the file. The same store, without being reopened, must still read the old 1 and then
  // accept a new value.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(settings.GetInt("k"), 1);
  EXPECT_TRUE(settings.SetInt("k", 3));
  EXPECT_EQ(settings.GetInt("k"), 3);
}

// A writer is killed at random moments; every key must hold a value it really wrote, either
// the last one it reported as committed or the one it was writing when it died.
TEST_F(SettingsTest, KilledWriterLeavesEveryKeyOldOrNew) {
  constexpr int kKeys = 10;
  constexpr int kRounds = 4;
  std::random_device seedSource;
  const unsigned seed = seedSource();
  // Puts the seed into the failure messages, so the same random choices can be made again, though
  // the timing will still differ.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  std::map<int, int> before;  // key index -> value when the round starts (0: absent)
  int start = 1;
  for (int round = 0; round < kRounds; ++round) {
    std::map<int, int> reported;  // key index -> last value reported committed in this round
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // Opened after the fork, because an SQLite connection must not be carried across one; the
      // parent has no store open at this point.
      SettingsStore settings(file());
      // Bounded: the parent kills long before the end, and the child stops by itself anyway.
      for (int value = start; value < start + 100000; ++value) {
        for (int k = 0; k < kKeys; ++k) {
          // _exit ends the child on the spot. Returning from the test body would let it run the
          // rest of gtest a second time.
          if (!settings.SetInt("k" + std::to_string(k), value)) _exit(2);
          // The letter names the key and the length, 1 to 2000, follows the value: value 7 under
          // key 2 gives eight times "c". A mixture of two writes would show as a foreign letter.
          std::string text(static_cast<size_t>(value % 2000 + 1), static_cast<char>('a' + k));
          if (!settings.SetString("t" + std::to_string(k), text)) _exit(2);
          int report[2] = {k, value};
          // Sent only after both writes returned, so a report means that this value is committed.
          // Two ints are far below the size that a pipe takes in one piece, so a report is never
          // torn.
          if (write(fds[1], report, sizeof report) != sizeof report) _exit(3);
        }
      }
      _exit(0);
    }
    // The parent must drop its own write end, or the reading loop after the kill would never see
    // the end of the pipe.
    close(fds[1]);
    const int wanted = std::uniform_int_distribution<int>(3, 120)(random);
    int got = 0;
    int report[2];
    while (got < wanted && read(fds[0], report, sizeof report) == sizeof report) {
      reported[report[0]] = report[1];
      ++got;
    }
    // Moves the kill by up to 3000 microseconds past the last report read, so it can fall anywhere
    // in a write.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone. Reports it had already sent are still in the pipe and
    // are drained next; without them a committed value would seem to come from nowhere.
    waitpid(child, &status, 0);
    while (read(fds[0], report, sizeof report) == sizeof report) reported[report[0]] = report[1];
    close(fds[0]);
    // Only a death by signal shows that the writer was still at work. An exit status of 2 means a
    // refused write, 3 a failed report and 0 that it ran to its end.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;

    // Comes before the store opens the file, since a store may set a damaged file aside and put a
    // sound one in its place.
    EXPECT_EQ(QuickCheck(file()), "ok");
    SettingsStore settings(file());
    int ahead = 0;
    int highest = 0;
    for (int k = 0; k < kKeys; ++k) {
      SCOPED_TRACE("round " + std::to_string(round) + " key " + std::to_string(k));
      const bool wrote = reported.count(k) != 0;
      // The two values allowed for a key. If its last report was 41, the file holds 41, or 42 if
      // the kill came after the next write but before its report. A key without a report holds
      // what it had before the round, or `start`, the first value this writer would give it.
      const int old = wrote ? reported[k] : before[k];
      const int next = wrote ? reported[k] + 1 : start;
      const int stored = settings.GetInt("k" + std::to_string(k), 0);
      EXPECT_TRUE(stored == old || stored == next)
          << "stored " << stored << ", old " << old << ", new " << next;
      if (stored != old) ++ahead;
      highest = std::max(highest, stored);
      // The file decides what the next round starts from, even where the value was never reported.
      before[k] = stored;
      // A text is whole: one letter repeated.
      std::string text = settings.GetString("t" + std::to_string(k));
      // An empty text passes as well, as for a key whose text was not written yet.
      EXPECT_EQ(text.find_first_not_of(static_cast<char>('a' + k)), std::string::npos);
    }
    EXPECT_LE(ahead, 1) << "only the write in flight may be unreported";
    // If the keys ended at 41 and 42, the next round starts at 43, so a new value can never be one
    // that a key already held.
    start = highest + 1;
  }
}

}  // namespace

namespace {

// A page in the middle of a file with `keys` rows of 100-byte texts overwritten with 0xFF.
void CorruptAMiddlePage(const fs::path& file, int keys) {
  {
    SettingsStore settings(file);
    // Padding with zeros makes key order follow the numbers, so key000 is the first row and the
    // highest number the last.
    for (int i = 0; i < keys; ++i)
      ASSERT_TRUE(settings.SetString(fmt::format("key{:03}", i), std::string(100, 'v')));
  }
  // With 12 pages the damage starts at 12 / 2 * 4096 = 24576, the beginning of the seventh. Having
  // more than five keeps it clear of the first two pages, which hold the schema and the table's
  // root.
  const auto pages = fs::file_size(file) / 4096;
  ASSERT_GT(pages, 5u);
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
  out << std::string(4096, '\xFF');
}

TEST_F(SettingsTest, ADamagedFilesReadableRowsComeThroughIntoTheFreshFile) {
  CorruptAMiddlePage(file(), 200);
  // Makes sure the file is really damaged before the store is judged by it.
  ASSERT_NE(QuickCheck(file()), "ok");

  LogCapture log;
  size_t kept = 0;
  {
    SettingsStore settings(file());
    EXPECT_TRUE(settings.persistent());
    kept = settings.List().size();
    // Rows on both sides of the bad page: the file is read from both ends.
    EXPECT_EQ(settings.GetString("key000"), std::string(100, 'v'));
    EXPECT_EQ(settings.GetString("key199"), std::string(100, 'v'));
  }
  // How many rows sat on the bad page is not fixed, so the count only has bounds: some rows must
  // be lost, but most must come through.
  EXPECT_GT(kept, 150u);
  EXPECT_LT(kept, 200u);
  // Both log lines must give the number that List returned, so each row that was read has also
  // been stored.
  EXPECT_TRUE(log.Contains(fmt::format("starting fresh with the {} rows that still read", kept)));
  EXPECT_TRUE(log.Contains(fmt::format("{} of {} salvaged rows stored in", kept, kept)));
  // They are in the new file, which is sound; the damaged one is kept beside it.
  EXPECT_EQ(QuickCheck(file()), "ok");
  EXPECT_EQ(SettingsStore(file()).List().size(), kept);
  EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(SettingsTest, ReadOnlyAccessNeverChangesCreatesOrMovesAFile) {
  // A missing file: nothing is made.
  {
    SettingsStore settings(file(), tarnel::SettingsAccess::ReadOnly);
    EXPECT_FALSE(settings.persistent());
    EXPECT_TRUE(settings.List().empty());
  }
  EXPECT_FALSE(fs::exists(file()));

  // A sound file reads; writes are refused and leave it as it was.
  { ASSERT_TRUE(SettingsStore(file()).SetInt("a", 1)); }
  {
    SettingsStore settings(file(), tarnel::SettingsAccess::ReadOnly);
    EXPECT_EQ(settings.GetInt("a"), 1);
    // Read-only access counts as not persistent even on a sound file, because nothing set here
    // would be kept.
    EXPECT_FALSE(settings.persistent());
    LogCapture log;
    EXPECT_FALSE(settings.SetInt("a", 2));
  }
  EXPECT_EQ(SettingsStore(file()).GetInt("a"), 1);

  // A damaged file: its readable rows show, and it stays where it is, byte for byte.
  fs::remove(file());
  CorruptAMiddlePage(file(), 200);
  std::ifstream in(file(), std::ios::binary);
  // Taken after the damage was done, as this is the state that must not change.
  const std::string before(std::istreambuf_iterator<char>(in), {});
  {
    LogCapture log;
    SettingsStore settings(file(), tarnel::SettingsAccess::ReadOnly);
    // The rows are salvaged for reading only; the two checks after this block show that neither a
    // new file nor a changed one comes of it.
    EXPECT_GT(settings.List().size(), 150u);
    EXPECT_TRUE(log.Contains("left in place"));
  }
  EXPECT_TRUE(AsideFiles().empty());
  std::ifstream again(file(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

// Another program's database is refused whole: no settings table is added to it.
TEST_F(SettingsTest, ASqliteFileThatIsNotOursIsRefusedAndLeftAsItIs) {
  // Each of these is sound SQLite, so the handling of damaged files does not apply. They differ in
  // what gives them away: no settings table, one with other columns, or an application_id, the
  // number SQLite keeps in the file header to tell programs' files apart.
  const std::pair<const char*, const char*> cases[] = {
      {"other tables", "CREATE TABLE people (name TEXT)"},
      {"a settings table of another shape", "CREATE TABLE settings (id INTEGER, data BLOB)"},
      {"another program's mark",
       "PRAGMA application_id = 1234; CREATE TABLE settings (key TEXT PRIMARY KEY, value)"},
  };
  for (const auto& [name, sql] : cases) {
    SCOPED_TRACE(name);
    // Without this the SQL would run on the last case's file, where a second CREATE TABLE settings
    // fails.
    fs::remove(file());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::ifstream in(file(), std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(in), {});

    LogCapture log;
    {
      SettingsStore settings(file());
      // The store can still be built and asked; it is just empty and has no file behind it.
      EXPECT_FALSE(settings.persistent());
      EXPECT_TRUE(settings.List().empty());
    }
    EXPECT_TRUE(log.Contains("[Settings] refusing " + file().string() + ": not a settings file"));
    // A foreign file is not moved out of the way as a damaged one would be.
    EXPECT_TRUE(AsideFiles().empty());
    std::ifstream again(file(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
  }
}

}  // namespace
