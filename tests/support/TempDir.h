#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tarnel::test {

// A new, empty folder under the system's temporary folder, named `prefix` and a unique
// suffix, removed with everything in it when the owner goes. Throws when it cannot be made,
// which fails the test that wanted it.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "tarnel") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder " + pattern);
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// The test process's own folder, made on first use and removed when the process exits: for
// helpers that name a folder per test without owning one. CTest runs each test that uses it in
// a process of its own, so no two tests ever share it (only the PostgreSQL cases share a
// process, and they make folders of their own).
inline const std::filesystem::path& ProcessTempDir() {
  static const TempDir folder("tarnel-test");
  return folder.Path();
}

}  // namespace tarnel::test
