#include <tarnel/server/BoundedFile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnel::server {

bool ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                     std::string& error) {
  // Non-blocking, so that opening a FIFO nobody writes to returns at once; fstat then refuses it.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = std::string("cannot open the file: ") + std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return false;
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
    error = tooLarge;
    return false;
  }
  // The size may change while we read; reading stops one byte past the cap in any case.
  bytes.assign(std::min<size_t>(static_cast<size_t>(info.st_size), maxBytes) + 1, '\0');
  size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (got > maxBytes) {
        error = tooLarge;
        return false;
      }
      bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read the file: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace tarnel::server
