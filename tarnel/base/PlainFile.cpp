#include <tarnel/base/PlainFile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <tarnel/base/FileDescriptor.h>

namespace tarnel {

namespace {

std::string Reason(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

bool IsPlainFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Result<std::string> ReadPlainFile(const std::filesystem::path& path, size_t maxBytes) {
  // The kind is told before opening: opening a pipe waits for a writer, and opening a device
  // can have effects of its own.
  struct stat before {};
  if (::lstat(path.c_str(), &before) != 0) return Fail(Reason(path, errno));
  if (!S_ISREG(before.st_mode))
    return Fail(path.string() + " is " + KindOf(before.st_mode) + ", not a regular file");

  // Non-blocking and not following a link, in case the name was replaced since the look.
  FileDescriptor file(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) return Fail(Reason(path, errno));
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0) return Fail(Reason(path, errno));
  if (!S_ISREG(opened.st_mode) || opened.st_ino != before.st_ino || opened.st_dev != before.st_dev)
    return Fail(path.string() + " changed while it was opened");
  const auto tooLarge = [&] {
    return Fail(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  };
  if (static_cast<uintmax_t>(opened.st_size) > maxBytes) return tooLarge();

  std::string bytes(static_cast<size_t>(opened.st_size), '\0');
  size_t done = 0;
  while (true) {
    // One byte past the size seen, to notice a file that grew after the look.
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) return tooLarge();
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 64 * 1024));
    }
    const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(Reason(path, errno));
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) return tooLarge();
  bytes.resize(done);
  return bytes;
}

}  // namespace tarnel
