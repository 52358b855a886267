/*
 * Runs the installed PostgreSQL programs as child processes to give the tests a real database
 * server. Get makes the shared cluster once; Start finds the programs, fills a data folder with
 * initdb, launches postgres on a free port and polls it with pg_isready. NewDatabase adds
 * databases through createdb and needs the port that Start settled on. Spawn launches each of
 * these programs and Wait collects those that finish by themselves, while m_server holds the
 * long-running server until the destructor ends it.
 */
#include "tests/server/PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace tarnel::server::test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr const char* kUser = "tarnel";

// The newest installed server programs.
std::filesystem::path FindBin() {
  std::filesystem::path best;
  std::error_code error;
  // With the error code passed in, a missing folder gives an empty loop instead of an exception,
  // and Start reports the empty path.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    std::filesystem::path bin = entry.path() / "bin";
    // Folder names are compared as text, and the greatest one that holds a postgres program wins.
    if (std::filesystem::exists(bin / "postgres", error) &&
        (best.empty() || entry.path().filename().string() > best.parent_path().filename().string()))
      best = bin;
  }
  return best;
}

// Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back. The
// result is 0 if either call fails.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// Starts `args` as a child that runs unprivileged and is sent SIGQUIT (PostgreSQL's immediate
// stop) when this process ends. Output goes to `log`.
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log) {
  // The argument array and the log path are built before the fork, because allocating memory in
  // the child is not async-signal-safe.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::string logPath = log.string();
  bool root = ::geteuid() == 0;
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only async-signal-safe calls from here to exec.
  ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
  // Groups go first, since setuid gives up the right to change them.
  if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
    ::_exit(126);
  // Opened after the change of user, so a newly made log belongs to the user PostgreSQL runs as.
  // Appending lets several programs share one log.
  int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out >= 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Gives the exit status, or 128 plus the signal number for a killed child: SIGQUIT is 3, so 131. A
// failed waitpid gives -1.
int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

PostgresCluster* PostgresCluster::Get(std::string& whyNot) {
  static std::unique_ptr<PostgresCluster> cluster;
  static std::string failure;
  static bool tried = false;
  // A failure is remembered too: later callers get null and the same reason without another initdb
  // run.
  if (!tried) {
    tried = true;
    std::unique_ptr<PostgresCluster> started(new PostgresCluster());
    if (started->Start(failure)) cluster = std::move(started);
  }
  whyNot = failure;
  return cluster.get();
}

bool PostgresCluster::Start(std::string& whyNot) {
  m_bin = FindBin();
  if (m_bin.empty()) {
    whyNot = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/postgres)";
    return false;
  }
  std::error_code error;
  if (::geteuid() == 0) {
    // The folder and everything PostgreSQL makes in it belong to the unprivileged user.
    if (::chown(m_dir.Path().c_str(), kNobody, kNobody) != 0) {
      whyNot = "cannot hand the cluster folder to nobody";
      return false;
    }
  }
  std::filesystem::path data = m_dir.Path() / "data";
  std::filesystem::path log = m_dir.Path() / "log";
  int initdb = Wait(Spawn({(m_bin / "initdb").string(), "-D", data.string(), "-A", "trust", "-U",
                           kUser, "-E", "UTF8", "--locale=C", "--no-sync"},
                          log));
  if (initdb != 0) {
    whyNot = "initdb failed (status " + std::to_string(initdb) + "), see " + log.string();
    return false;
  }
  // FreePort has released its port by the time postgres binds it, so another process can take it
  // first; each attempt picks a new one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    m_port = FreePort();
    m_server = Spawn({(m_bin / "postgres").string(), "-D", data.string(), "-c",
                      "listen_addresses=127.0.0.1", "-c", "port=" + std::to_string(m_port), "-c",
                      "unix_socket_directories=" + m_dir.Path().string(), "-c", "fsync=off", "-c",
                      "max_connections=200"},
                     log);
    // Ready once a database can be made in it.
    for (int i = 0; i < 300; ++i) {
      int status = 0;
      // The server has exited by itself and is now reaped. Setting -1 keeps the code below from
      // signalling a pid that is no longer ours.
      if (::waitpid(m_server, &status, WNOHANG) == m_server) {
        m_server = -1;
        break;
      }
      int ready = Wait(Spawn(
          {(m_bin / "pg_isready").string(), "-q", "-h", "127.0.0.1", "-p", std::to_string(m_port)},
          m_dir.Path() / "isready.log"));
      if (ready == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (m_server > 0) {
      ::kill(m_server, SIGQUIT);
      Wait(m_server);
      m_server = -1;
    }
  }
  whyNot = "the PostgreSQL server did not start, see " + log.string();
  return false;
}

std::string PostgresCluster::NewDatabase() {
  // The process id keeps programs apart and the counter keeps tests apart: process 4242 makes
  // t4242_1, then t4242_2.
  std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++m_databases);
  int status = Wait(Spawn({(m_bin / "createdb").string(), "-h", "127.0.0.1", "-p",
                           std::to_string(m_port), "-U", kUser, name},
                          m_dir.Path() / "log"));
  // An empty URI tells the caller that createdb failed.
  if (status != 0) return {};
  return "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(m_port) + "/" + name;
}

PostgresCluster::~PostgresCluster() {
  if (m_server > 0) {
    // Fast shutdown: the tests' connections are gone or may be dropped.
    ::kill(m_server, SIGINT);
    // Allows about 5 s (100 rounds of 50 ms) before the immediate stop below.
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (::waitpid(m_server, &status, WNOHANG) == m_server) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(m_server, SIGQUIT);
    Wait(m_server);
  }
}

}  // namespace tarnel::server::test
