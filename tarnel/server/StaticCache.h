#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <tarnel/base/Result.h>

namespace tarnel::server {

// A small static file held in memory, with what identifies the version read.
struct CachedFile {
  std::filesystem::path file;  // canonical, inside the static folder when it was resolved
  std::string_view contentType;
  std::shared_ptr<const std::string> bytes;
  bool gzipped = false;  // the gzip copy of the file asked for
  // A gzip copy that was not there when this was read (empty: none looked for): once it is,
  // the answer changes.
  std::filesystem::path absent;
  struct stat identity {};
};

// Small, often asked for files (the catalogue, its version text, icons) kept once in memory
// for every connection, by URL path. A hit costs one stat() of the file: a file changed,
// replaced or removed since (another inode, size, modification or change time) is a miss, so
// an operator's edit shows at once. Bounded by `capacityBytes`; files over `maxFileBytes` are
// never kept. Thread-safe.
class StaticCache {
 public:
  StaticCache(size_t maxFileBytes, size_t capacityBytes)
      : m_maxFileBytes(maxFileBytes), m_capacityBytes(capacityBytes) {}

  // The kept copy for `key` (a URL path, and the coding wanted) when the file is still the one
  // read and its `absent` file still missing.
  std::shared_ptr<const CachedFile> Find(std::string_view key) const;

  // Reads `file` (canonical, already found under the static folder) whole when it is small
  // enough, keeps it for `key` and returns it; nullptr when it is too large to keep.
  Result<std::shared_ptr<const CachedFile>> Load(std::string_view key,
                                                 const std::filesystem::path& file,
                                                 std::string_view contentType, bool gzipped,
                                                 const std::filesystem::path& absent);

  size_t MaxFileBytes() const { return m_maxFileBytes; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  size_t m_maxFileBytes;
  size_t m_capacityBytes;
  mutable std::shared_mutex m_mutex;
  std::unordered_map<std::string, std::shared_ptr<const CachedFile>, KeyHash, std::equal_to<>>
      m_files;
  size_t m_bytes = 0;
};

}  // namespace tarnel::server
