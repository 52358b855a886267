#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tarnel::test {

// While it lives, the kernel refuses every write to a regular file past `bytes` from its
// start, as a full disk refuses a writer: the write fails (EFBIG) and nothing of it lands.
// SIGXFSZ, which would end the process, is ignored meanwhile. The limit is the process's
// own: tests run one to a process, and the old limit comes back at the end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, m_old.rlim_max};
    m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool set() const { return m_set; }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = SIG_DFL;
  bool m_set = false;
};

}  // namespace tarnel::test
