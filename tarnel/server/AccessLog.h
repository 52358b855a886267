#pragma once

#include <filesystem>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <tarnel/base/FileDescriptor.h>
#include <tarnel/base/Result.h>

namespace tarnel::server {

// Where the one line per request goes.
enum class AccessLogTarget {
  EngineLog,      // the engine's log (in-process servers: tests capture it, the game shows it)
  StandardError,  // the `tarnel server` default
  File            // appended to a file that Reopen() opens anew after rotation
};

// The access log: "[Server] GET /score/showuserstats.php 200 0.4ms", one line per request,
// written once the answer has gone out. Standard error and files get a UTC time in front.
// Outside bytes are escaped (EscapeForLog), so every line is valid UTF-8 and a single line.
// Thread-safe.
class AccessLog {
 public:
  // Fails when the file cannot be opened for appending.
  static Result<std::unique_ptr<AccessLog>> Open(AccessLogTarget target,
                                                 const std::filesystem::path& file);
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  void Write(std::string_view method, std::string_view path, int status, double milliseconds);

  // For a File target: opens the path again and writes there from now on, so that an operator
  // can move the old file aside and signal the server. Keeps the old file and fails when the
  // path cannot be opened. Other targets: nothing to do.
  Result<void> Reopen();

 private:
  AccessLog(AccessLogTarget target, std::filesystem::path file, FileDescriptor fd);
  void WriteLine(std::string_view line);

  AccessLogTarget m_target;
  std::filesystem::path m_file;
  // Shared by the writers (a line is one write to an O_APPEND file, whole by itself); taken
  // alone only to swap the file.
  std::shared_mutex m_mutex;
  FileDescriptor m_fd;
};

// At most `maxBytes` of `text`, then "..." when there was more: an excerpt for a log line
// (the log escapes it).
std::string LogExcerpt(std::string_view text, size_t maxBytes);

}  // namespace tarnel::server
