/*
 * Formats one line per answered request and sends it to the engine's log, standard error or a
 * file. Write builds the text, and WriteLine puts it out under a shared lock. Reopen swaps the
 * descriptor under the exclusive lock, so no writer is using it at that moment.
 */
#include <tarnel/server/AccessLog.h>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>

#include <tarnel/base/Log.h>

namespace tarnel::server {

namespace {

Result<FileDescriptor> OpenForAppend(const std::filesystem::path& file) {
  // O_APPEND moves each write to the current end of the file, even when other processes append to
  // it too.
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (!fd.valid())
    return Fail("cannot open the access log " + file.string() + ": " + std::strerror(errno));
  return fd;
}

}  // namespace

std::string LogExcerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The cut counts bytes, so it may split a UTF-8 character, and the dots come on top: a 25-byte
  // method with a limit of 20 gives 23 bytes.
  std::string excerpt(text.substr(0, maxBytes));
  excerpt += "...";
  return excerpt;
}

Result<std::unique_ptr<AccessLog>> AccessLog::Open(AccessLogTarget target,
                                                   const std::filesystem::path& file) {
  FileDescriptor fd;
  if (target == AccessLogTarget::File) {
    TARNEL_TRY(fd, OpenForAppend(file));
  }
  return std::unique_ptr<AccessLog>(new AccessLog(target, file, std::move(fd)));
}

AccessLog::AccessLog(AccessLogTarget target, std::filesystem::path file, FileDescriptor fd)
    : m_target(target), m_file(std::move(file)), m_fd(std::move(fd)) {}

void AccessLog::Write(std::string_view method, std::string_view path, int status,
                      double milliseconds) {
  std::string request =
      fmt::format("{} {} {} {:.1f}ms", method.empty() ? "-" : LogExcerpt(method, 20),
                  path.empty() ? "-" : LogExcerpt(path, 200), status, milliseconds);
  if (m_target == AccessLogTarget::EngineLog) {
    Log::Info("Server", "{}", request);
    return;
  }
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // strftime has no field for milliseconds, so they are taken apart here: 1700000000123 ms leaves
  // 123, printed as ".123".
  auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  // Escaped as the engine's log escapes its lines, with the same function.
  WriteLine(fmt::format("{}.{:03d}Z [Server] {}\n", stamp, static_cast<int>(millis.count()),
                        EscapeForLog(request)));
}

void AccessLog::WriteLine(std::string_view line) {
  // Held until the last byte is out, since the descriptor number read next must stay open
  // throughout.
  std::shared_lock lock(m_mutex);
  int fd = m_target == AccessLogTarget::File ? m_fd.get() : STDERR_FILENO;
  // One write per line, so that lines of several servers appending to one file never mix.
  size_t written = 0;
  // A short write goes on with the rest of the line, and an interrupted one is tried again.
  while (written < line.size()) {
    ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk loses log lines, never requests
    written += static_cast<size_t>(n);
  }
}

Result<void> AccessLog::Reopen() {
  if (m_target != AccessLogTarget::File) return Ok();
  // Opened before the lock is taken, so a slow open holds up no writer and a failed one leaves
  // m_fd as it was.
  TARNEL_TRY(FileDescriptor fd, OpenForAppend(m_file));
  std::unique_lock lock(m_mutex);
  m_fd = std::move(fd);
  return Ok();
}

}  // namespace tarnel::server
