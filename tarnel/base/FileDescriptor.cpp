/*
 * Closes owned descriptors and writes whole buffers through the raw POSIX calls.
 */
#include <tarnel/base/FileDescriptor.h>

#include <unistd.h>

#include <cerrno>

namespace tarnel {

FileDescriptor::~FileDescriptor() {
  if (m_fd >= 0) ::close(m_fd);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

bool FileDescriptor::Close() {
  if (m_fd < 0) return false;
  // The member is cleared before the result is known: closing again after a failure could hit a
  // descriptor another thread has just been given.
  return ::close(std::exchange(m_fd, -1)) == 0;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace tarnel
