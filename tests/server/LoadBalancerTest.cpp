// Three `tarnel server` programs on one PostgreSQL board behind nginx (deploy/nginx.conf):
// 64 clients post through nginx while one server is killed with SIGKILL; every acknowledged
// post is on the board and the surviving servers answer the same ranking. Skipped where nginx
// or PostgreSQL is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/server/ScoreStore.h>
#include "tests/server/ServerFixture.h"

// POSIX leaves this declaration to the program; it hands the children this process's environment.
extern char** environ;

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::filesystem::path kProgram = std::filesystem::path(TARNEL_BINARY_DIR) / "app" / "tarnel";

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A child process with its standard output and error in `log`; killed when it goes.
class Child {
 public:
  // posix_spawn does not search PATH, so the first argument must be a path to the program. `args`
  // is taken by value because argv needs writable strings that live until the spawn returns.
  Child(std::vector<std::string> args, const std::filesystem::path& log) : m_log(log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added: only after the log is open as standard output does this
    // copy send errors there too.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // After a failed spawn the pid is not usable; -1 makes Running() false and Kill() do nothing.
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { Kill(SIGKILL); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // True from a successful spawn until Kill(), even if the child has ended by itself, so readiness
  // is judged by Says() or a request.
  bool Running() const { return m_pid > 0; }
  // Returns only once the child has ended and been reaped, so with SIGTERM it waits as long as the
  // child takes to stop. Resetting the pid makes a later call, such as the destructor's, harmless:
  // the system may have given the number to another process by then.
  void Kill(int signal) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
  // Whether `text` shows in the log within `timeout`.
  bool Says(std::string_view text, std::chrono::milliseconds timeout) const {
    for (Clock::time_point end = Clock::now() + timeout; Clock::now() < end;
         std::this_thread::sleep_for(20ms))
      if (ReadAll(m_log).find(text) != std::string::npos) return true;
    return false;
  }
  std::string Log() const { return ReadAll(m_log); }

 private:
  std::filesystem::path m_log;
  pid_t m_pid = -1;
};

// Binding to port 0 lets the kernel choose, and getsockname tells which port it chose. The socket
// is closed again because the program started next has to bind the port itself. 0 means failure.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

std::filesystem::path FindNginx() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
    if (::access(path, X_OK) == 0) return path;
  return {};
}

// deploy/nginx.conf with its words filled in.
std::string NginxConfig(const std::filesystem::path& prefix, int listen,
                        const std::vector<int>& servers) {
  std::string text = ReadAll(std::filesystem::path(TARNEL_SOURCE_DIR) / "deploy" / "nginx.conf");
  std::string lines;
  // One failed attempt takes a server out of nginx's rotation for 5 s, so after the kill few
  // requests are spent on the dead one.
  for (int port : servers)
    lines += "server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=5s;\n    ";
  // Replaces every occurrence, searching from the start each time, so a value must not contain its
  // own word or the loop would never end.
  auto fill = [&](const std::string& word, const std::string& value) {
    for (size_t at; (at = text.find(word)) != std::string::npos;)
      text.replace(at, word.size(), value);
  };
  fill("@PREFIX@", prefix.string());
  fill("@LISTEN@", "127.0.0.1:" + std::to_string(listen));
  fill("@SERVERS@", lines);
  return text;
}

class LoadBalancerTest : public BackendFixture {};
// PostgreSQL only: the servers have separate data directories and share scores through the
// database alone.
INSTANTIATE_TEST_SUITE_P(Backends, LoadBalancerTest, ::testing::Values(Backend::Postgres),
                         LoadBalancerTest::Name);

TEST_P(LoadBalancerTest, PostsSurviveAServerKilledMidLoadAndTheOthersAgree) {
  const std::filesystem::path nginx = FindNginx();
  if (nginx.empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
  m_server.reset();  // only the programs serve here
  // Declared before the children, so it is destroyed after them, also when an ASSERT leaves the
  // test early.
  TempDir dir;

  constexpr int kServers = 3;
  std::vector<int> ports;
  std::vector<std::unique_ptr<Child>> servers;
  for (int i = 0; i < kServers; ++i) {
    ports.push_back(FreePort());
    const std::filesystem::path data = dir.Path() / ("data" + std::to_string(i));
    servers.push_back(std::make_unique<Child>(
        std::vector<std::string>{kProgram.string(), "server", "--port", std::to_string(ports[i]),
                                 "--data", data.string(), "--db", m_database, "--config",
                                 TARNEL_SOURCE_CONFIG,
                                 // Every client here, and nginx in front, is 127.0.0.1.
                                 "--limit-address-posts", "off", "--limit-address-rankings", "off"},
        dir.Path() / ("server" + std::to_string(i) + ".log")));
    ASSERT_TRUE(servers.back()->Running());
  }
  // A loop of its own, so the servers start side by side. All must listen before nginx starts, or
  // an early failure could put one out of rotation.
  for (auto& server : servers) ASSERT_TRUE(server->Says("listening on", 20s)) << server->Log();

  const std::filesystem::path prefix = dir.Path() / "nginx";
  std::filesystem::create_directories(prefix);
  const int front = FreePort();
  { std::ofstream(prefix / "nginx.conf") << NginxConfig(prefix, front, ports); }
  // With "daemon off" nginx stays in the spawned process; otherwise it would fork away and Kill()
  // would hold the pid of a process already gone.
  Child balancer({nginx.string(), "-p", prefix.string(), "-e", (prefix / "error.log").string(),
                  "-c", (prefix / "nginx.conf").string(), "-g", "daemon off;"},
                 dir.Path() / "nginx.log");
  ASSERT_TRUE(balancer.Running());
  const std::string base = "http://127.0.0.1:" + std::to_string(front);
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i, std::this_thread::sleep_for(50ms))
    up = HttpGet(base + "/healthz").status == 200;
  ASSERT_TRUE(up) << balancer.Log() << ReadAll(prefix / "error.log");

  // 64 clients, each its own device with rising scores; one server goes a third of the way in.
  const std::string salt = tarnel::BuildSettings::LoadFile(TARNEL_SOURCE_CONFIG).postSalt;
  constexpr int kClients = 64;
  constexpr int kPosts = 30;
  // Each thread writes only its own element and the vector never grows, so no lock is needed. -1
  // means nothing was acknowledged.
  std::vector<int64_t> acknowledged(kClients, -1);
  std::atomic<int> sent{0}, refused{0};
  std::vector<std::thread> clients;
  // Bounds both the clients and the wait for the kill, so a stalled server fails the test instead
  // of hanging it.
  const Clock::time_point deadline = Clock::now() + 60s;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < kPosts && Clock::now() < deadline; ++i) {
        // Counted before the request goes out, so refused posts count too. The kill comes at 640
        // of the 1920 posts.
        ++sent;
        HttpReply reply = HttpGet(SignedPostUrl(base, "Tarnel", "C" + std::to_string(c), i, "1.0",
                                                "lb" + std::to_string(c), salt));
        // Parsing without exceptions: an HTML error page from nginx gives a value that is no
        // object and counts as refused, where a throw would end the whole process.
        nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
        if (reply.status == 200 && answer.is_object() && answer.value("code", -1) == 0)
          acknowledged[c] = i;
        else
          ++refused;
      }
    });
  }
  while (sent < kClients * kPosts / 3 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
  servers[0]->Kill(SIGKILL);
  // The joins make `acknowledged` safe to read below. Each client waits for one answer before its
  // next, higher score, so its element holds the highest score acknowledged.
  for (std::thread& client : clients) client.join();
  // At most 191 of the 1920 posts may fail.
  EXPECT_LT(refused, kClients * kPosts / 10) << "too many posts lost to the killed server";

  // Read from the database itself, so no answer kept by a server can hide a missing post.
  auto board = ScoreStore::Open(m_database, dir.Path() / "unused.db");
  ASSERT_TRUE(board) << board.error().message;
  for (int c = 0; c < kClients; ++c) {
    // Without an acknowledged post there may rightly be no entry.
    if (acknowledged[c] < 0) continue;
    std::optional<ScoreEntry> entry = (*board)->Find("Tarnel", "lb" + std::to_string(c)).value();
    ASSERT_TRUE(entry) << "client " << c;
    // A post may be stored with its answer lost on the way; an acknowledged one is never lost.
    EXPECT_GE(entry->score, acknowledged[c]) << "client " << c;
  }

  // The survivors show each other's posts once their kept answers expire (a second at most).
  std::string first, second;
  // Asks the two servers directly, since through nginx either could answer, and retries for about
  // 6 s.
  for (int i = 0; i < 60; ++i, std::this_thread::sleep_for(100ms)) {
    first = HttpGet(RankingUrl("http://127.0.0.1:" + std::to_string(ports[1]), "Tarnel", "alltime"))
                .body;
    second =
        HttpGet(RankingUrl("http://127.0.0.1:" + std::to_string(ports[2]), "Tarnel", "alltime"))
            .body;
    if (first == second) break;
  }
  EXPECT_EQ(first, second);
  // Two failed requests would leave two empty bodies that compare equal, so the ranking must also
  // have content.
  EXPECT_NE(first.find("#29"), std::string::npos) << first;
  // SIGTERM, unlike the destructor's SIGKILL, lets each program shut down in order, and lets nginx
  // stop its workers.
  for (int s = 1; s < kServers; ++s) servers[s]->Kill(SIGTERM);
  balancer.Kill(SIGTERM);
}

}  // namespace
}  // namespace tarnel::server::test
