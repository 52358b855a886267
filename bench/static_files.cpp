// Static files from the reference server against nginx (Debian's nginx-light) serving the same
// folder on another loopback port, in the same run: 1 KiB and 100 KiB files at 64 and 512
// keep-alive clients, requests per second of each and their ratio (goal: at least 0.9 of
// nginx's), and the resident memory each server adds per open idle connection. Both run as
// child processes with four workers and an access log file, so /proc/PID/status tells their
// memory and the client threads here cost both alike.
//
//   bench_static_files [--seconds S]
//
// Exits 1 when a figure misses its limit; without nginx on the PATH its figures are unmeasured.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/HttpLoad.h"
#include "bench/support/Limits.h"
#include "tests/support/TempDir.h"

// Starts the two servers as child processes over one folder of generated files, puts the same load
// on each and hands the figures to a Limits object, whose exit code becomes the program's. Data
// flows from the Child wrappers, which give a process id and the first output line, to the load
// runs, which need a port, and to the memory readings, which need the process id. The order in
// main matters: the open-file limit is raised and the files are written before a server starts,
// and the load runs come before the idle-connection and stalled-client measurements. A server that
// fails to start is a null pointer, and the steps that need it are passed over or yield NaN.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kWorkers = 4;
// Marks a figure that could not be measured. NaN survives the later arithmetic, such as the
// division by 1024, so a failed measurement cannot turn into an ordinary number on its way to the
// limits.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// A child process, killed (SIGTERM, then SIGKILL) when this goes.
class Child {
 public:
  Child(const std::vector<std::string>& args, bool captureStdout) {
    // Both ends stay -1 without capture, so m_out becomes -1 too; ReadLine then returns an empty
    // string at once and the destructor has nothing to close.
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureStdout && pipe(pipeFds) == 0) {
      // These actions run in the child: its stdout becomes the pipe's write end, then both
      // original descriptors go, leaving stdout as its one hold on the pipe.
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
      posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    }
    // The argument array needs writable char pointers, so they point into this copy. It is
    // complete before the first pointer is taken and must outlive the spawn call.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Looks the program up on the PATH and reports failure by its return value. The id is then set
    // to -1, which callers test through Pid().
    if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end; otherwise ReadLine would never see end of file after the
    // child exits.
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    m_out = pipeFds[0];
  }
  ~Child() {
    // The guard matters: kill with an id of -1 would signal every process the user may signal.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      // Gives the child about 2 s (100 waits of 20 ms) to end after SIGTERM. waitpid with WNOHANG
      // also reaps it, and the -1 set then skips the SIGKILL below.
      for (int i = 0; i < 100; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
          m_pid = -1;
          break;
        }
        std::this_thread::sleep_for(20ms);
      }
      if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
      }
    }
    if (m_out >= 0) close(m_out);
  }
  // A copy would signal the same process and close the same descriptor a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return m_pid; }

  // Returns the text before the newline. On timeout or end of file it returns whatever has
  // arrived, possibly nothing, so the caller has to check the content.
  std::string ReadLine(std::chrono::milliseconds timeout) {
    std::string line;
    auto deadline = Clock::now() + timeout;
    while (m_out >= 0 && Clock::now() < deadline) {
      pollfd fd{m_out, POLLIN, 0};
      // Waiting in slices of 50 ms brings the loop back to the deadline test even when the child
      // prints nothing.
      if (poll(&fd, 1, 50) <= 0) continue;
      char c;
      // Reading one byte at a time leaves everything after the newline in the pipe for a later
      // call.
      if (read(m_out, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
};

// Resident bytes of a process and of its children (nginx's workers).
double ResidentBytes(pid_t pid) {
  auto rssOf = [](const std::filesystem::path& status) {
    std::ifstream in(status);
    std::string line;
    // The kernel gives this value in kB, hence the 1024. A process that has already gone has no
    // readable file and counts as 0.
    while (std::getline(in, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0.0;
  };
  double total = rssOf("/proc/" + std::to_string(pid) + "/status");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Only the all-digit names in /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or parentheses, so parsing
    // starts after the last one. From "812 (nginx) S 800" the scan reads state S and parent 800,
    // so process 812 is added when pid is 800.
    size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == pid)
      total += rssOf(entry.path() / "status");
  }
  return total;
}

// Binds to port 0, which makes the kernel pick an unused port, reads the choice back with
// getsockname and releases it for the server to take.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Tries to connect up to 200 times, 25 ms apart, so a server gets roughly 5 s to begin listening.
bool WaitListening(int port) {
  for (int i = 0; i < 200; ++i) {
    int fd = tarnel::bench::ConnectLoopback(port);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    std::this_thread::sleep_for(25ms);
  }
  return false;
}

std::unique_ptr<Child> StartNginx(const std::filesystem::path& dir,
                                  const std::filesystem::path& files, int port) {
  std::filesystem::path conf = dir / "nginx.conf";
  std::ofstream out(conf);
  // With the daemon mode off, the spawned process stays the nginx master. Its id therefore remains
  // valid for signals, and the workers are its direct children, which ResidentBytes adds in.
  out << "daemon off;\nmaster_process on;\nworker_processes " << kWorkers << ";\n"
      << (geteuid() == 0 ? "user root;\n" : "") << "pid " << (dir / "nginx.pid").string()
      << ";\nerror_log " << (dir / "error.log").string() << ";\n"
      << "events { worker_connections 4096; }\n"
      << "http {\n  access_log " << (dir / "access.log").string() << ";\n"
      << "  client_body_temp_path " << (dir / "body").string() << ";\n"
      << "  proxy_temp_path " << (dir / "proxy").string() << ";\n"
      << "  fastcgi_temp_path " << (dir / "fastcgi").string() << ";\n"
      << "  uwsgi_temp_path " << (dir / "uwsgi").string() << ";\n"
      << "  scgi_temp_path " << (dir / "scgi").string() << ";\n"
      << "  sendfile on;\n  tcp_nodelay on;\n  keepalive_requests 100000000;\n"
      << "  keepalive_timeout 60s;\n  default_type application/octet-stream;\n"
      << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << files.string()
      << ";\n  }\n}\n";
  // Flushes the configuration to disk before nginx is started to read it.
  out.close();
  auto child = std::make_unique<Child>(
      std::vector<std::string>{"nginx", "-p", dir.string(), "-c", conf.string()}, false);
  // Returning null destroys the child, which also stops a process that runs but never listened.
  if (child->Pid() <= 0 || !WaitListening(port)) return nullptr;
  return child;
}

// Asks for port 0 and learns the real port from the server's first output line, which is why
// stdout is captured. The port argument is written only on success.
std::unique_ptr<Child> StartTarnel(const std::filesystem::path& dir,
                                   const std::filesystem::path& files, int& port) {
  auto child = std::make_unique<Child>(
      std::vector<std::string>{TARNEL_EXE, "server", "--port", "0", "--data",
                               (dir / "data").string(), "--static", files.string(), "--threads",
                               std::to_string(kWorkers), "--access-log",
                               (dir / "access.log").string()},
      true);
  std::smatch match;
  // The match results point into this string, so it has to stay alive until the port has been
  // converted.
  std::string line = child->ReadLine(10s);
  if (!std::regex_match(line, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))")))
    return nullptr;
  port = std::stoi(match[1]);
  return child;
}

// Resident bytes the server adds per idle keep-alive connection that has been answered once.
double BytesPerConnection(const Child& server, int port, const std::string& target) {
  // The growth is shared over this many connections: 8,192,000 bytes more would be 8192 bytes, or
  // 8 KiB, each.
  constexpr int kConnections = 1000;
  double before = ResidentBytes(server.Pid());
  // Holding the clients here keeps their connections open until the second memory reading.
  std::vector<std::unique_ptr<tarnel::bench::LoadClient>> idle;
  for (int i = 0; i < kConnections; ++i) {
    idle.push_back(std::make_unique<tarnel::bench::LoadClient>(port));
    size_t got = 0;
    if (idle.back()->Get(target, got) != 200) return kNan;
  }
  std::this_thread::sleep_for(200ms);
  return (ResidentBytes(server.Pid()) - before) / kConnections;
}

// 128 clients ask for a 30 MiB file and never read; meanwhile 200 honest requests of the small
// file, one at a time on a connection of their own. The worst honest time in ms and the
// server's resident bytes while the 128 wait.
std::pair<double, double> UnderStalledClients(const Child& server, int port) {
  std::vector<int> stalled;
  for (int i = 0; i < 128; ++i) {
    int fd = tarnel::bench::ConnectLoopback(port);
    // Stopping early leaves fewer than 128 entries, which the return statement turns into NaN for
    // the worst time.
    if (fd < 0) break;
    const std::string request = "GET /thirty-mib.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) break;
    stalled.push_back(fd);
  }
  std::this_thread::sleep_for(1s);  // every answer now waits on its client
  double worst = 0;
  for (int i = 0; i < 200; ++i) {
    tarnel::bench::LoadClient honest(port);
    size_t got = 0;
    Clock::time_point start = Clock::now();
    // A failed request makes the result NaN for good: std::max returns its first argument when the
    // comparison is false, as it is with NaN, so worst must stay the first argument below.
    if (honest.Get("/one-kib.bin", got) != 200) worst = kNan;
    worst =
        std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // Read before the stalled connections are closed, while the server still holds their answers.
  double resident = ResidentBytes(server.Pid());
  for (int fd : stalled) ::close(fd);
  return {stalled.size() == 128 ? worst : kNan, resident};
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  // Stops one short of the end because the option needs a value after it; a final --seconds
  // without one is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--seconds") seconds = std::stod(argv[++i]);
  ::signal(SIGPIPE, SIG_IGN);
  // Line buffering shows each result as it is printed, even when stdout is a pipe or a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    // Raises the soft limit to the hard one, since the idle test alone opens 1000 connections
    // here. The servers inherit the raised limit because they are started later.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }

  tarnel::test::TempDir temp;
  std::filesystem::path files = temp.Path() / "files";
  std::filesystem::create_directories(files);
  std::filesystem::create_directories(temp.Path() / "nginx");
  std::filesystem::create_directories(temp.Path() / "tarnel");
  // Sets the modes explicitly, whatever the umask, so that a server process under another user can
  // still reach the files.
  for (const std::filesystem::path& dir : {temp.Path(), files, temp.Path() / "nginx"})
    chmod(dir.c_str(), 0755);
  struct File {
    const char* name;
    size_t bytes;
  };
  const File kFiles[] = {{"one-kib.bin", 1024}, {"hundred-kib.bin", 100 * 1024}};
  {
    // The enclosing block closes the stream, so all 30 blocks of 1 MiB are written out before a
    // server can be asked for the file.
    std::ofstream large(files / "thirty-mib.bin", std::ios::binary);
    std::string block(1 << 20, 'x');
    for (int i = 0; i < 30; ++i) large << block;
  }
  chmod((files / "thirty-mib.bin").c_str(), 0644);
  for (const File& file : kFiles) {
    std::string bytes(file.bytes, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    std::ofstream(files / file.name, std::ios::binary) << bytes;
    chmod((files / file.name).c_str(), 0644);
  }

  tarnel::bench::Limits limits;
  int tarnelPort = 0;
  // Both children are declared after the temporary folder and so are destroyed before it: the
  // servers stop before their files and logs are removed.
  std::unique_ptr<Child> tarnel = StartTarnel(temp.Path() / "tarnel", files, tarnelPort);
  // Chosen once the tarnel server is listening, so the kernel cannot hand out the port that server
  // already holds.
  int nginxPort = FreePort();
  std::unique_ptr<Child> nginx = StartNginx(temp.Path() / "nginx", files, nginxPort);
  if (!tarnel) std::printf("the tarnel server did not start\n");
  if (!nginx) std::printf("nginx did not start (is nginx-light installed? scripts/setup)\n");

  for (const File& file : kFiles) {
    const std::string target = std::string("/") + file.name;
    for (int clients : {64, 512}) {
      // Taking turns, twice each, so that a change in the machine's load meets both alike.
      tarnel::bench::LoadFigures ours;
      tarnel::bench::LoadFigures theirs;
      for (int round = 0; round < 2; ++round) {
        // Round 0 runs tarnel then nginx, round 1 nginx then tarnel. Each run lasts half the
        // chosen time, so the default of 3 s gives each server two runs of 1.5 s.
        for (bool mine : {round == 0, round != 0}) {
          if (mine && tarnel) {
            auto figures =
                tarnel::bench::RunLoad(tarnelPort, clients, seconds / 2, target, file.bytes);
            ours.requests += figures.requests, ours.failures += figures.failures;
            ours.seconds += figures.seconds;
            // The single times of both rounds are pooled, so the percentile is taken over all
            // requests and not averaged from two percentiles.
            ours.millis.insert(ours.millis.end(), figures.millis.begin(), figures.millis.end());
          } else if (!mine && nginx) {
            auto figures =
                tarnel::bench::RunLoad(nginxPort, clients, seconds / 2, target, file.bytes);
            theirs.requests += figures.requests, theirs.failures += figures.failures;
            theirs.seconds += figures.seconds;
            theirs.millis.insert(theirs.millis.end(), figures.millis.begin(), figures.millis.end());
          }
        }
      }
      std::printf(
          "%s at %d clients: tarnel %.0f req/s (p99 %.2f ms, %zu failed), nginx %.0f req/s "
          "(p99 %.2f ms, %zu failed)\n",
          file.name, clients, ours.Rate(), ours.Percentile(0.99), ours.failures, theirs.Rate(),
          theirs.Percentile(0.99), theirs.failures);
      // One failed request on either side voids the comparison, as does a missing server or a zero
      // rate to divide by. For example, 45,000 against 50,000 requests per second gives 0.9,
      // exactly the goal.
      double ratio =
          (tarnel && nginx && ours.failures == 0 && theirs.failures == 0 && theirs.Rate() > 0)
              ? ours.Rate() / theirs.Rate()
              : kNan;
      std::string what = std::string("static ") + (file.bytes == 1024 ? "1 KiB" : "100 KiB") +
                         ", " + std::to_string(clients) + " clients: tarnel / nginx";
      limits.CheckAtLeast(what.c_str(), ratio, 0.9, "x");
    }
  }

  // Runs after the load, so the starting figure already includes memory the servers kept from it,
  // and the growth comes closer to the connections' own cost.
  double oursPerConnection =
      tarnel ? BytesPerConnection(*tarnel, tarnelPort, "/one-kib.bin") : kNan;
  double theirsPerConnection = nginx ? BytesPerConnection(*nginx, nginxPort, "/one-kib.bin") : kNan;
  std::printf("resident memory per idle connection: tarnel %.1f KiB, nginx %.1f KiB\n",
              oursPerConnection / 1024, theirsPerConnection / 1024);
  limits.Check("tarnel: resident KiB per idle connection", oursPerConnection / 1024, 16, " KiB");
  // The huge limit means nginx's figure is reported for comparison without realistically failing
  // the run.
  limits.Check("nginx: resident KiB per idle connection (reference)", theirsPerConnection / 1024,
               1e9, " KiB");
  for (bool mine : {true, false}) {
    Child* server = mine ? tarnel.get() : nginx.get();
    if (!server) continue;
    auto [worst, resident] = UnderStalledClients(*server, mine ? tarnelPort : nginxPort);
    std::printf(
        "%s with 128 clients not reading a 30 MiB file: honest request worst %.2f ms, "
        "resident %.1f MiB\n",
        mine ? "tarnel" : "nginx", worst, resident / (1 << 20));
    // Only tarnel is held to limits here; nginx's figures are just printed beside them.
    if (mine) {
      limits.Check("tarnel, 128 stalled clients: honest request worst", worst, 10, " ms");
      limits.Check("tarnel, 128 stalled clients: resident memory", resident / (1 << 20), 100,
                   " MiB");
    }
  }
  return limits.ExitCode();
}
