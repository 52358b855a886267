#include <tarnel/game/Scr_MoreGame/MoreGameCache.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>

namespace {

constexpr const char* kModule = "MoreGameChecker";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnsafeName(std::string_view name) {
  return name.empty() || name == "." || name == ".." ||
         name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
}

// Owns a file descriptor; an unfinished replacement file is removed with it.
class TempFile {
 public:
  explicit TempFile(std::string path) : m_path(std::move(path)) { m_fd = ::mkstemp(m_path.data()); }
  ~TempFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_kept) ::unlink(m_path.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool opened() const { return m_fd >= 0; }
  int fd() const { return m_fd; }
  const std::string& path() const { return m_path; }
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
  }
  void Keep() { m_kept = true; }

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_kept = false;
};

}  // namespace

std::optional<std::string> MoreGameCache::FileNameOf(std::u16string_view url) {
  const std::string text = tarnel::ToUtf8(url);
  std::string_view rest = text;
  rest = rest.substr(0, rest.find_first_of("?#"));
  // The path starts after the authority; a URL without a path has no file name.
  if (const size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
    const size_t path = rest.find('/', scheme + 3);
    rest = path == std::string_view::npos ? std::string_view() : rest.substr(path);
  }
  const std::string_view segment = rest.substr(rest.find_last_of('/') + 1);

  std::string name;
  name.reserve(segment.size());
  for (size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '%' && i + 2 < segment.size() && HexDigit(segment[i + 1]) >= 0 &&
        HexDigit(segment[i + 2]) >= 0) {
      name += static_cast<char>(HexDigit(segment[i + 1]) * 16 + HexDigit(segment[i + 2]));
      i += 2;
    } else {
      name += segment[i];
    }
  }
  if (IsUnsafeName(segment) || IsUnsafeName(name)) {
    tarnel::Log::Warning(kModule, "refused the cache file name of '{}': not a plain file name",
                         text);
    return std::nullopt;
  }
  return name;
}

bool MoreGameCache::ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  TempFile temp((file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string());
  if (!temp.opened()) {
    tarnel::Log::Error(kModule, "cannot write beside {}: {}", file.string(), std::strerror(errno));
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(temp.fd(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      tarnel::Log::Error(kModule, "cannot write {}: {}", temp.path(), std::strerror(errno));
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // mkstemp makes the file private; a cache file is an ordinary one.
  ::fchmod(temp.fd(), 0644);
  if (::fsync(temp.fd()) != 0 || !temp.Close()) {
    tarnel::Log::Error(kModule, "cannot flush {}: {}", temp.path(), std::strerror(errno));
    return false;
  }
  if (::rename(temp.path().c_str(), file.c_str()) != 0) {
    tarnel::Log::Error(kModule, "cannot replace {}: {}", file.string(), std::strerror(errno));
    return false;
  }
  temp.Keep();
  return true;
}

std::optional<std::string> MoreGameCache::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}
