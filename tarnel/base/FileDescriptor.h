#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace tarnel {

// Owns a POSIX file descriptor (-1 for none) and closes it once. Close() reports the error a
// plain destructor would lose (a failed write can first show at close); Release() hands the
// descriptor on without closing it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  // Closes now; false when there was nothing to close or closing failed.
  bool Close();
  int Release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

// Writes every byte to `fd`, going on after interrupted and partial writes. False on an error
// (errno tells which) or when the file takes no more.
bool WriteAll(int fd, std::span<const uint8_t> bytes);

}  // namespace tarnel
