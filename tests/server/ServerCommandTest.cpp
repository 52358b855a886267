// The real `tarnel server` program: started as a child process, asked over HTTP, stopped by
// SIGTERM and SIGINT.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/server/ScoreStore.h>
#include "tests/server/HttpTestClient.h"
#include "tests/server/RawClient.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn below, so
// the child runs with the environment of the test process.
extern char** environ;

namespace tarnel::server::test {
namespace {

// TARNEL_BINARY_DIR is a macro that the build must define. Each test first looks whether this file
// exists and skips itself if it does not.
const std::filesystem::path kProgram = std::filesystem::path(TARNEL_BINARY_DIR) / "app" / "tarnel";

// Owns one child process and the read end of a pipe joined to its standard output. The constructor
// cannot return an error, so a caller asks Started() before it reads or waits. The destructor
// kills and reaps a child that is still running, which also covers a test left early by a failed
// ASSERT.
class ServerProcess {
 public:
  explicit ServerProcess(const std::filesystem::path& dataDir,
                         const std::vector<std::string>& extra = {}) {
    int pipeFds[2];
    // Both members keep their -1 here, so Started() is false and the destructor has nothing to
    // kill or close.
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child in the order they are added: the write end must become
    // standard output before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    // Port 0 lets the system choose a free port, so tests can run side by side. The port in use is
    // learned from the line the program prints.
    std::vector<std::string> args = {
        kProgram.string(), "server",         "--port",   "0",
        "--data",          dataDir.string(), "--config", TARNEL_SOURCE_CONFIG};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv holds pointers into the strings of args, so args must stay alive and unchanged until
    // the spawn. The null pointer added afterwards marks the end of the list.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // After a failed spawn the content of m_pid is unspecified, hence the reset to -1 on which
    // Started() and the destructor rely.
    if (posix_spawn(&m_pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held its own copy of the write end, a read would not report end of file
    // after the child had exited.
    close(pipeFds[1]);
    m_out = pipeFds[0];
  }

  ~ServerProcess() {
    // Once WaitExit has reaped the child its number may belong to another process, so m_exited
    // keeps the signal from going there.
    if (m_pid > 0 && !m_exited) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
  }

  bool Started() const { return m_pid > 0; }

  // The first line of standard output, waiting at most `timeout`.
  std::string ReadLine(std::chrono::milliseconds timeout) {
    // One byte is read at a time, so nothing behind the line feed is taken and a second call
    // returns the next line. The line feed is dropped. On timeout or end of file the caller gets
    // what has arrived so far, possibly an empty string.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd{m_out, POLLIN, 0};
      // Waiting in slices of 50 ms brings the loop back to its deadline check. A slice without
      // data and an interrupted poll are both simply tried again.
      if (poll(&fd, 1, 50) <= 0) continue;
      char c;
      if (read(m_out, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

  // The exit status, or -1 when the process did not end within `timeout`.
  int WaitExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG makes waitpid return 0 at once while the child still runs, so the loop can keep
      // its deadline.
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exited = true;
        // A death by signal is reported as 128 plus its number, as shells do: SIGTERM (15) gives
        // 143. A result of 0 therefore means that the program ended by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  pid_t Pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
  bool m_exited = false;
};

// The parameter is the number of the signal that has to stop the program.
class ServerCommandTest : public ::testing::TestWithParam<int> {};

TEST_P(ServerCommandTest, PrintsItsAddressServesAndStopsCleanlyOnTheSignal) {
  if (!std::filesystem::exists(kProgram))
    GTEST_SKIP() << kProgram << " is not built (target tarnel)";
  TempDir data;
  ServerProcess process(data.Path());
  ASSERT_TRUE(process.Started());

  std::string line = process.ReadLine(std::chrono::seconds(10));
  std::smatch match;
  ASSERT_TRUE(
      std::regex_match(line, match, std::regex(R"(listening on (http://127\.0\.0\.1:\d+))")))
      << line;
  // The match refers to characters inside `line`, which must outlive it; base is a copy of its
  // own.
  std::string base = match[1];

  HttpReply reply = HttpGet(RankingUrl(base, "Tarnel", "alltime"));
  EXPECT_EQ(reply.status, 200) << reply.error;
  EXPECT_EQ(reply.body, R"({"code":0,"data":"true01"})");
  // The test does not write this file, so its presence shows that the program used the folder
  // given with --data.
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "adconfig.json"));
  // Signed with the salt of the settings file the program was given.
  std::string salt = tarnel::BuildSettings::LoadFile(TARNEL_SOURCE_CONFIG).postSalt;
  reply = HttpGet(SignedPostUrl(base, "Tarnel", "Ann", 7, "1.0", "dev", salt));
  EXPECT_EQ(reply.body, R"({"code":0,"data":"ok"})");

  // Without a handler the signal would end the process by default and WaitExit would give 143 or
  // 130 instead of 0.
  ASSERT_EQ(kill(process.Pid(), GetParam()), 0);
  EXPECT_EQ(process.WaitExit(std::chrono::seconds(10)), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ServerCommandTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

// The base address from the "listening on" line, or empty.
std::string ListeningBase(ServerProcess& process) {
  std::string line = process.ReadLine(std::chrono::seconds(10));
  std::smatch match;
  // ASSERT macros need a function returning void, so a mismatch is handed back as an empty string
  // for the caller to assert on.
  if (!std::regex_match(line, match, std::regex(R"(listening on (http://127\.0\.0\.1:(\d+)))")))
    return {};
  return match[1];
}

int PortOf(const std::string& base) {
  return std::stoi(base.substr(base.rfind(':') + 1));
}

TEST(ServerCommand, StopsWithinSecondsWhileAClientDripsItsRequest) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempDir data;
  ServerProcess process(data.Path());
  ASSERT_TRUE(process.Started());
  std::string base = ListeningBase(process);
  ASSERT_FALSE(base.empty());
  RawClient dripping(PortOf(base));
  // The header stops inside a field name, so the server has to keep waiting for the rest of the
  // request.
  ASSERT_TRUE(dripping.Send("GET /healthz HTTP/1.1\r\nHo"));
  // A second client keeps a connection idle, a third is half-way through a request line.
  RawClient idle(PortOf(base));
  RawClient partial(PortOf(base));
  ASSERT_TRUE(partial.Send("GET /score/showuserstats.php?game=Tarnel"));
  std::atomic<bool> stop{false};
  // Each "s" only lengthens the unfinished name and never ends the line. 100 rounds of 50 ms last
  // about 5 s, longer than the 4 s allowed below, so the client does not fall silent first. A
  // failed Send is ignored because the server may close the connection while it stops.
  std::thread drip([&] {
    for (int i = 0; i < 100 && !stop; ++i) {
      dripping.Send("s");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // Gives the server time to take up the three connections before the signal arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
  EXPECT_EQ(process.WaitExit(std::chrono::seconds(5)), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  // Set before the join, which would otherwise wait for the remaining rounds.
  stop = true;
  drip.join();
}

TEST(ServerCommand, AccessLogGoesToItsFileAndIsReopenedOnSighup) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempDir data;
  std::filesystem::path log = data.Path() / "access.log";
  ServerProcess process(data.Path() / "data", {"--access-log", log.string()});
  ASSERT_TRUE(process.Started());
  std::string base = ListeningBase(process);
  ASSERT_FALSE(base.empty());
  // A file that does not exist reads as an empty string, so waitFor can poll for a log before it
  // has been created.
  auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  auto waitFor = [&](const std::filesystem::path& file, const std::string& text) {
    // At most 200 pauses of 10 ms, about 2 s, since a log line may appear later than the answer to
    // its request.
    for (int i = 0; i < 200 && read(file).find(text) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return read(file).find(text) != std::string::npos;
  };
  // %0A decodes to a line feed and %FF to a byte that is not valid UTF-8. The log has to show both
  // as \x escapes, so that one request stays on one line.
  EXPECT_EQ(HttpGet(base + "/first%0A%FF").status, 404);
  EXPECT_TRUE(waitFor(log, "[Server] GET /first\\x0A\\xFF 404 ")) << read(log);
  // A rename does not affect a descriptor that is already open: until it reopens the path, the
  // server would go on writing to the renamed file.
  std::filesystem::rename(log, data.Path() / "access.log.1");
  ASSERT_EQ(kill(process.Pid(), SIGHUP), 0);
  // The new file appearing shows that the signal has been handled; a request sent earlier could
  // still be logged to the old one.
  for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(HttpGet(base + "/healthz").status, 200);
  EXPECT_TRUE(waitFor(log, "[Server] GET /healthz 200 ")) << read(log);
  EXPECT_EQ(read(data.Path() / "access.log.1").find("/healthz"), std::string::npos);
  ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
  EXPECT_EQ(process.WaitExit(std::chrono::seconds(5)), 0);
}

TEST(ServerCommand, RateLimitAndMetricsFlagsApply) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempDir data;
  ServerProcess process(data.Path(),
                        {"--limit-address-rankings", "0.001,1", "--metrics", "127.0.0.1:0"});
  ASSERT_TRUE(process.Started());
  std::string base = ListeningBase(process);
  ASSERT_FALSE(base.empty());
  // The metrics address is the second line of output, still in the pipe because ReadLine stops at
  // the first line feed.
  std::string metrics = process.ReadLine(std::chrono::seconds(5));
  ASSERT_EQ(metrics.rfind("metrics on http://127.0.0.1:", 0), 0u) << metrics;
  EXPECT_EQ(HttpGet(RankingUrl(base, "Tarnel", "today")).status, 200);
  // The same request again: the first used up what the limit allows, and the counter scraped below
  // must show exactly this one refusal.
  EXPECT_EQ(HttpGet(RankingUrl(base, "Tarnel", "today")).status, 429);
  HttpReply scraped = HttpGet(metrics.substr(std::string("metrics on ").size()));
  EXPECT_NE(scraped.body.find("tarnel_rate_limited_total{limit=\"rankings_per_address\"} 1\n"),
            std::string::npos)
      << scraped.body;
  ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
  EXPECT_EQ(process.WaitExit(std::chrono::seconds(5)), 0);

  for (const char* bad : {"1", "0,5", "x,5", "1,0.5", "2,3,4"}) {
    ServerProcess refused(data.Path(), {"--limit-device-posts", bad});
    ASSERT_TRUE(refused.Started());
    EXPECT_NE(refused.WaitExit(std::chrono::seconds(5)), 0) << bad;
  }
}

TEST(ServerCommand, NothingAcknowledgedIsLostWhenKilled) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempDir data;
  std::string salt = tarnel::BuildSettings::LoadFile(TARNEL_SOURCE_CONFIG).postSalt;
  std::map<std::string, int> acknowledged;  // device: best acknowledged score
  std::mutex mutex;
  {
    ServerProcess process(data.Path());
    ASSERT_TRUE(process.Started());
    std::string base = ListeningBase(process);
    ASSERT_FALSE(base.empty());
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) {
      clients.emplace_back([&, t] {
        // Each of the 4 threads cycles through 10 devices, 40 in all, with rising scores: device
        // kill-0-3 posts 3, 13, 23 and so on.
        for (int i = 0; i < 400 && !killed; ++i) {
          std::string device = "kill-" + std::to_string(t) + "-" + std::to_string(i % 10);
          HttpReply reply = HttpGet(SignedPostUrl(base, "Tarnel", "K", i, "1.0", device, salt));
          // A score counts only once its answer has come back. One that was stored but whose
          // answer was cut off by the kill is not recorded.
          if (reply.body == R"({"code":0,"data":"ok"})") {
            std::lock_guard lock(mutex);
            acknowledged[device] = std::max(acknowledged[device], i);
          }
        }
      });
    }
    // Waits until half of the 40 devices have an acknowledged score, or about 600 ms, so that the
    // kill falls among running posts.
    for (int i = 0; i < 300; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::lock_guard lock(mutex);
      if (acknowledged.size() >= 20) break;
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush or close anything.
    ASSERT_EQ(kill(process.Pid(), SIGKILL), 0);
    killed = true;
    // After the joins no thread writes to the map any more, so it is read below without the lock.
    for (std::thread& client : clients) client.join();
    process.WaitExit(std::chrono::seconds(5));
  }
  // With nothing acknowledged the loop below would pass without checking anything.
  ASSERT_FALSE(acknowledged.empty());
  // The file as the killed server left it, opened as the next server would open it.
  auto store = ScoreStore::Open("", data.Path() / "scores.db");
  ASSERT_TRUE(store) << store.error().message;
  for (const auto& [device, best] : acknowledged) {
    std::optional<ScoreEntry> entry = (*store)->Find("Tarnel", device).value();
    ASSERT_TRUE(entry) << device;
    // Not an equality: the kill may fall between storing a higher score and answering, which
    // leaves more in the file than was acknowledged.
    EXPECT_GE(entry->score, best) << device;
  }
}

}  // namespace
}  // namespace tarnel::server::test
