#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace tarnel::test {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;  // with RunOptions::keepErrors only
};

struct RunOptions {
  std::vector<std::string> env;  // NAME=value, replacing the variable of this process
  bool keepErrors = false;       // keep standard error in err
  // A program (absolute path) and its arguments that run tarnel, e.g. to change the user.
  std::vector<std::string> runner;
  // Another program of the build than tarnel (its absolute path).
  std::string program = TARNEL_EXE;
  // Standard error on a terminal of its own (a pseudo-terminal) rather than a file; kept in err.
  bool errorsOnTerminal = false;
};

// Runs the built tarnel program (no shell) with TARNEL_HOME set to `home` and returns its exit
// status and standard output; its log lines on standard error are dropped unless kept.
inline Outcome RunTarnel(const std::filesystem::path& home, std::vector<std::string> args,
                         RunOptions options = {}) {
  options.env.push_back("TARNEL_HOME=" + home.string());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& own : options.env)
      replaced = replaced || entry.starts_with(own.substr(0, own.find('=') + 1));
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), options.env.begin(), options.env.end());
  const TempDir errorFolder("tarnel-stderr");
  const std::string errors = (errorFolder.Path() / "stderr").string();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  args.insert(args.begin(), options.program);
  args.insert(args.begin(), options.runner.begin(), options.runner.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fds[2];
  Outcome run;
  if (pipe(fds) != 0) return run;
  // The terminal's own side stays open here until the program ended, so that what it wrote
  // can still be read.
  const int terminal = options.errorsOnTerminal ? posix_openpt(O_RDWR | O_NOCTTY) : -1;
  if (options.errorsOnTerminal && (terminal < 0 || grantpt(terminal) || unlockpt(terminal)))
    return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  if (terminal >= 0) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ptsname(terminal),
                                     O_WRONLY | O_NOCTTY, 0);
    posix_spawn_file_actions_addclose(&actions, terminal);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     options.keepErrors ? errors.c_str() : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    if (terminal >= 0) close(terminal);
    return run;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (terminal >= 0) {
    // A few lines at most: they fit the terminal's buffer, and nothing more comes.
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    while ((n = read(terminal, buffer, sizeof buffer)) > 0) run.err.append(buffer, size_t(n));
    close(terminal);
  } else if (options.keepErrors) {
    std::ifstream in(errors, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errors);
  }
  return run;
}

// Gives each test a fresh, empty TARNEL_HOME folder of its own, removed afterwards.
class TarnelHomeTest : public ::testing::Test {
 protected:
  TempDir m_folder{"tarnel-app"};
  const std::filesystem::path m_home = m_folder.Path();
};

}  // namespace tarnel::test
