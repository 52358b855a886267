#include <tarnel/server/BoundedFile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnel::server {

namespace {

std::string TooLarge(size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

Result<OpenFile> OpenBoundedFile(const std::filesystem::path& file, size_t maxBytes) {
  // Non-blocking, so that opening a FIFO nobody writes to returns at once; fstat then refuses it.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) return Fail(std::string("cannot open the file: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Fail("not a regular file");
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) return Fail(TooLarge(maxBytes));
  return OpenFile{std::move(fd), static_cast<uint64_t>(info.st_size)};
}

Result<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes) {
  TARNEL_TRY(OpenFile open, OpenBoundedFile(file, maxBytes));
  // The size may change while we read; reading stops one byte past the cap in any case.
  std::string bytes(std::min<size_t>(static_cast<size_t>(open.size), maxBytes) + 1, '\0');
  size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (got > maxBytes) return Fail(TooLarge(maxBytes));
      bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    ssize_t n = ::read(open.fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(std::string("cannot read the file: ") + std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace tarnel::server
