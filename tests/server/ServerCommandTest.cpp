// The real `tarnel server` program: started as a child process, asked over HTTP, stopped by
// SIGTERM and SIGINT.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/BuildSettings.h"
#include "tests/server/HttpTestClient.h"

extern char** environ;

namespace tarnel::server::test {
namespace {

const std::filesystem::path kProgram = std::filesystem::path(TARNEL_BINARY_DIR) / "app" / "tarnel";

class ServerProcess {
 public:
  explicit ServerProcess(const std::filesystem::path& dataDir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> args = {
        kProgram.string(), "server",         "--port",   "0",
        "--data",          dataDir.string(), "--config", TARNEL_SOURCE_CONFIG};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    m_out = pipeFds[0];
  }

  ~ServerProcess() {
    if (m_pid > 0 && !m_exited) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
  }

  bool Started() const { return m_pid > 0; }

  // The first line of standard output, waiting at most `timeout`.
  std::string ReadLine(std::chrono::milliseconds timeout) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd{m_out, POLLIN, 0};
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
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exited = true;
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
  std::string base = match[1];

  HttpReply reply = HttpGet(RankingUrl(base, "Tarnel", "alltime"));
  EXPECT_EQ(reply.status, 200) << reply.error;
  EXPECT_EQ(reply.body, R"({"code":0,"data":"true01"})");
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "adconfig.json"));
  // Signed with the salt of the settings file the program was given.
  std::string salt = tarnel::BuildSettings::LoadFile(TARNEL_SOURCE_CONFIG).postSalt;
  reply = HttpGet(SignedPostUrl(base, "Tarnel", "Ann", 7, "1.0", "dev", salt));
  EXPECT_EQ(reply.body, R"({"code":0,"data":"ok"})");

  ASSERT_EQ(kill(process.Pid(), GetParam()), 0);
  EXPECT_EQ(process.WaitExit(std::chrono::seconds(10)), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ServerCommandTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

}  // namespace
}  // namespace tarnel::server::test
