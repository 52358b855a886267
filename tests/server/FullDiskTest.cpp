// SQLite on a disk that fills up: posts fail while there is no room, nothing acknowledged is
// lost, and the board takes posts again by itself once room comes back, however little was
// left when it filled.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include <tarnel/server/ScoreStore.h>
#include "tests/server/HttpTestClient.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;

// A small tmpfs of its own, unmounted when done. Needs root (else the test is skipped).
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, const char* size) : m_at(at) {
    std::filesystem::create_directories(at);
    std::string options = std::string("size=") + size;
    m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return m_mounted; }
  uint64_t FreeBytes() const {
    struct statvfs info {};
    if (::statvfs(m_at.c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  }

 private:
  std::filesystem::path m_at;
  bool m_mounted = false;
};

// Posts `count` new entries at once; how many were stored.
size_t PostMany(ScoreStore& store, size_t first, size_t count, std::vector<bool>& stored) {
  std::mutex mutex;
  std::condition_variable done;
  size_t answered = 0, ok = 0;
  stored.resize(first + count);
  for (size_t i = first; i < first + count; ++i) {
    ScorePostRecord post{"Tarnel", "device-" + std::to_string(i), std::string(60, 'n'),
                         static_cast<int64_t>(i), static_cast<int64_t>(i)};
    bool queued = store.Submit(std::move(post), [&, i](bool good) {
      std::lock_guard lock(mutex);
      stored[i] = good;
      ++answered;
      ok += good;
      done.notify_all();
    });
    if (!queued) {
      std::lock_guard lock(mutex);
      ++answered;
    }
  }
  std::unique_lock lock(mutex);
  done.wait_for(lock, 60s, [&] { return answered == count; });
  return ok;
}

class FullDiskTest : public ::testing::TestWithParam<uint64_t> {};

// Free bytes left beside the board when the posts begin: less than one WAL checkpoint's worth
// (4 MiB), a little more, and almost nothing.
INSTANTIATE_TEST_SUITE_P(FreeSpace, FullDiskTest,
                         ::testing::Values(uint64_t{4} << 20, uint64_t{6} << 20,
                                           uint64_t{256} << 10));

TEST_P(FullDiskTest, TheBoardRecoversByItselfWhenRoomComesBack) {
  TempDir dir;
  SmallDisk disk(dir.Path() / "disk", "64m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
  auto opened = ScoreStore::Open("", dir.Path() / "disk" / "scores.db");
  ASSERT_TRUE(opened) << opened.error().message;
  ScoreStore& store = **opened;
  store.SetBackoff({.first = 10ms, .cap = 100ms});
  std::vector<bool> stored;
  ASSERT_EQ(PostMany(store, 0, 100, stored), 100u);

  const std::filesystem::path filler = dir.Path() / "disk" / "filler";
  {
    std::ofstream out(filler, std::ios::binary);
    const uint64_t keep = GetParam();
    std::vector<char> block(1 << 16, 'x');
    while (disk.FreeBytes() > keep + block.size() && out.write(block.data(), block.size()))
      out.flush();
  }
  // Posts until the disk is full (bounded).
  size_t next = 100;
  bool failed = false;
  for (int round = 0; round < 400 && !failed; ++round, next += 500) {
    failed = PostMany(store, next, 500, stored) < 500;
    (void)store.Top("Tarnel", 0, 100);
    (void)store.Check();
  }
  ASSERT_TRUE(failed) << "the disk never filled";

  std::filesystem::remove(filler);
  bool recovered = false;
  for (int round = 0; round < 100 && !recovered; ++round, next += 10) {
    recovered = PostMany(store, next, 10, stored) == 10;
    if (!recovered) std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(recovered) << "no post stored after the room came back";
  // Nothing acknowledged was lost, nothing refused was stored.
  std::vector<ScoreEntry> board =
      store.Top("Tarnel", std::numeric_limits<int64_t>::min(), stored.size() + 1).value();
  size_t acknowledged = 0;
  for (bool ok : stored) acknowledged += ok;
  EXPECT_EQ(board.size(), acknowledged);
  for (const ScoreEntry& entry : board)
    EXPECT_TRUE(stored[std::stoul(entry.device.substr(7))]) << entry.device;
}

}  // namespace
}  // namespace tarnel::server::test
