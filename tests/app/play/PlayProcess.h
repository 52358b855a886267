#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace tarnel::test {

// A program started in the background (no shell) with its standard output and error going to
// files, and its environment changed by `set` ("NAME=value") and `unset` (names). Killed with
// SIGKILL when its owner goes while it still runs.
class PlayProcess {
 public:
  PlayProcess(std::vector<std::string> argv, const std::filesystem::path& folder,
              std::vector<std::string> set = {}, std::vector<std::string> unset = {})
      : m_out(folder / ("out-" + std::to_string(s_count) + ".txt")),
        m_err(folder / ("err-" + std::to_string(s_count) + ".txt")) {
    ++s_count;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      const std::string_view name = entry.substr(0, entry.find('='));
      bool drop = false;
      for (const std::string& u : unset) drop = drop || name == u;
      for (const std::string& s : set)
        drop = drop || name == std::string_view(s).substr(0, s.find('='));
      if (!drop) env.emplace_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~PlayProcess() {
    if (m_pid > 0 && !m_status) {
      ::kill(m_pid, SIGKILL);
      Wait(std::chrono::seconds(10));
    }
  }
  PlayProcess(const PlayProcess&) = delete;
  PlayProcess& operator=(const PlayProcess&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }

  // The exit status once the program ended within `limit` (a signal counts as 128 + number);
  // none while it still runs.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0 && !m_status) {
      int status = 0;
      const pid_t done = waitpid(m_pid, &status, WNOHANG);
      if (done == m_pid)
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      else if (done < 0 || std::chrono::steady_clock::now() > deadline)
        break;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
  }
  void Kill(int signal) {
    if (m_pid > 0 && !m_status) ::kill(m_pid, signal);
  }

  std::string Out() const { return Read(m_out); }
  std::string Err() const { return Read(m_err); }

 private:
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static inline int s_count = 0;
  std::filesystem::path m_out, m_err;
  pid_t m_pid = -1;
  std::optional<int> m_status;
};

// Runs a program to its end (at most `limit`) and returns its status (none: it was killed
// at the limit).
inline std::optional<int> RunToEnd(PlayProcess& process, std::chrono::milliseconds limit) {
  std::optional<int> status = process.Wait(limit);
  if (!status) {
    process.Kill(SIGKILL);
    process.Wait(std::chrono::seconds(10));
    return std::nullopt;
  }
  return status;
}

// The environment entry that keeps the sanitizers but leaves out the leak check, for a program
// that loads the window module: SDL and the X client libraries keep allocations to the end of
// the process, built without frame pointers, so the leak checker cannot even say whose they
// are (and its tracer has crashed on their threads). The game's own leaks are checked by the
// headless tests.
inline std::string AsanOptionsWithoutLeakCheck() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options && *options ? std::string(options) + ":" : "") +
         "detect_leaks=0";
}

}  // namespace tarnel::test
