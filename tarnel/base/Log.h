#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

enum class LogLevel { Info, Warning, Error };

// The engine's one log. Every line carries the module that wrote it: "[Settings] ...".
// Lines go to standard error (through spdlog) and to every live LogCapture.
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
