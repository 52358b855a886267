#include <tarnel/server/AccessLog.h>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <tarnel/base/Log.h>

namespace tarnel::server {

namespace {

Result<FileDescriptor> OpenForAppend(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (!fd.valid())
    return Fail("cannot open the access log " + file.string() + ": " + std::strerror(errno));
  return fd;
}

// The length of the UTF-8 sequence at `text[0]` when it is a well-formed, shortest-form
// sequence of a scalar value, else 0.
size_t SequenceLength(std::string_view text, uint32_t& codePoint) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t value = 0;
  if (lead < 0x80) return codePoint = lead, 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, value = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, value = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, value = lead & 0x07;
  else
    return 0;
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
    return 0;
  if (value >= 0xD800 && value <= 0xDFFF) return 0;
  codePoint = value;
  return length;
}

bool IsControl(uint32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string EscapeForLog(std::string_view bytes, size_t maxBytes) {
  std::string_view shown = bytes.substr(0, maxBytes);
  std::string out;
  out.reserve(shown.size());
  size_t i = 0;
  while (i < shown.size()) {
    uint32_t codePoint = 0;
    size_t length = SequenceLength(shown.substr(i), codePoint);
    if (length == 0 || IsControl(codePoint)) {
      // The whole sequence of a control character, or the one byte that does not decode.
      size_t count = length == 0 ? 1 : length;
      for (size_t k = 0; k < count; ++k)
        out += fmt::format("\\x{:02X}", static_cast<unsigned char>(shown[i + k]));
      i += count;
    } else if (codePoint == '\\') {
      out += "\\\\";
      ++i;
    } else {
      out.append(shown.substr(i, length));
      i += length;
    }
  }
  if (bytes.size() > maxBytes) out += "...";
  return out;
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
      fmt::format("{} {} {} {:.1f}ms", method.empty() ? "-" : EscapeForLog(method, 20),
                  path.empty() ? "-" : EscapeForLog(path), status, milliseconds);
  if (m_target == AccessLogTarget::EngineLog) {
    Log::Info("Server", "{}", request);
    return;
  }
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  WriteLine(
      fmt::format("{}.{:03d}Z [Server] {}\n", stamp, static_cast<int>(millis.count()), request));
}

void AccessLog::WriteLine(std::string_view line) {
  std::lock_guard lock(m_mutex);
  int fd = m_target == AccessLogTarget::File ? m_fd.get() : STDERR_FILENO;
  // One write per line, so that lines of several servers appending to one file never mix.
  size_t written = 0;
  while (written < line.size()) {
    ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk loses log lines, never requests
    written += static_cast<size_t>(n);
  }
}

Result<void> AccessLog::Reopen() {
  if (m_target != AccessLogTarget::File) return Ok();
  TARNEL_TRY(FileDescriptor fd, OpenForAppend(m_file));
  std::lock_guard lock(m_mutex);
  m_fd = std::move(fd);
  return Ok();
}

}  // namespace tarnel::server
