#include <tarnel/base/AtomicFile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <tarnel/base/FileDescriptor.h>

namespace tarnel {

namespace {

// umask() can only be read by setting it, which races with other threads making files; the
// kernel shows it in /proc. 022 where /proc is not mounted.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  return 022;
}

Failure<Error> SystemFailure(const std::string& what, const std::filesystem::path& path,
                             int error) {
  return Fail("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

Result<void> WriteFileAtomically(const std::filesystem::path& target,
                                 std::span<const uint8_t> bytes, AtomicWriteOptions options) {
  if (target.empty() || !target.has_filename())
    return Fail("no file name in '" + target.string() + "'");
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode) && options.refuseLink)
      return Fail(target.string() +
                  " is a symbolic link; refusing to write through it (name the file it points to)");
    if (S_ISDIR(info.st_mode)) return Fail(target.string() + " is a folder");
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
      return Fail(target.string() + " is not a regular file");
  }

  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkostemp opens with O_CREAT | O_EXCL under a random name: it never opens what is there.
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) return SystemFailure("write beside", target, errno);

  // From here on a failure removes the temporary file.
  bool written = ::fchmod(file.get(), options.mode & ~CurrentUmask()) == 0 &&
                 WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
  int error = errno;
  if (!file.Close() && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return SystemFailure("write", temporary, error);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    return SystemFailure("replace", target, error);
  }

  // The rename is in the folder's entries: they reach the disk with the folder's own sync.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return SystemFailure("open the folder of", target, errno);
  // Some file systems cannot sync a folder (EINVAL); they have nothing to flush there.
  if (::fsync(directory.get()) != 0 && errno != EINVAL)
    return SystemFailure("sync the folder of", target, errno);
  return Ok();
}

Result<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view text,
                                 AtomicWriteOptions options) {
  return WriteFileAtomically(
      target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), options);
}

}  // namespace tarnel
