#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

enum class LogLevel { Info, Warning, Error };

// `bytes` as one line of valid UTF-8: printable characters kept, a backslash doubled, control
// characters (C0 including tab and line feed, DEL, C1, U+2028, U+2029) and bytes that are not
// UTF-8 written as \xHH. Nothing a peer, a database or a file sends can start a line of its own
// or pass for one of ours.
std::string EscapeForLog(std::string_view bytes);

// The engine's one log. Every line carries the module that wrote it: "[Settings] ...".
// Lines go to standard error (through spdlog) and to every live LogCapture, escaped by
// EscapeForLog whatever their source, so that a line is always exactly one line.
class Log {
 public:
  static void Write(LogLevel level, std::string_view module, std::string_view message);

  template <typename... Args>
  static void Info(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, module, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, module, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, module, fmt::format(format, std::forward<Args>(args)...));
  }

  // Quiets standard error (the captures still see every line); the CLI uses it for --quiet.
  static void SetConsoleLevel(LogLevel minimum);

  // How many error lines this process has written: a command that logged one did not succeed.
  static size_t ErrorCount();
};

// Collects the log lines written while it lives, on any thread. Tests read them back.
// Each line is "[Module] message".
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  friend class Log;
  void Append(std::string line);
  struct State;
  State* m_state;
};

}  // namespace tarnel
