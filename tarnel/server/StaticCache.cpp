/*
 * Keeps whole static files in memory, shared by reference count, and checks them against the disk
 * at each lookup. Find returns an entry only while the file's metadata is unchanged; on null the
 * caller can use Load, which reads the file and replaces the entry under that key. The map and its
 * byte total change together under the exclusive lock, while disk access happens outside it.
 */
#include <tarnel/server/StaticCache.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <tarnel/base/FileDescriptor.h>

namespace tarnel::server {

namespace {

// The change time is compared too, because a same-size edit can put the modification time back but
// still moves the change time.
bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

std::shared_ptr<const CachedFile> StaticCache::Find(std::string_view key) const {
  std::shared_ptr<const CachedFile> kept;
  {
    std::shared_lock lock(m_mutex);
    auto it = m_files.find(key);
    if (it == m_files.end()) return nullptr;
    // This reference keeps the entry alive after the lock is released, even if Load evicts it
    // during the stat calls below.
    kept = it->second;
  }
  struct stat now {};
  if (::stat(kept->file.c_str(), &now) != 0 || !S_ISREG(now.st_mode) ||
      !SameVersion(now, kept->identity))
    return nullptr;
  struct stat absent {};
  // An entry may name a path that must not exist; once something appears there, the entry no
  // longer counts.
  if (!kept->absent.empty() && ::stat(kept->absent.c_str(), &absent) == 0) return nullptr;
  return kept;
}

Result<std::shared_ptr<const CachedFile>> StaticCache::Load(std::string_view key,
                                                            const std::filesystem::path& file,
                                                            std::string_view contentType,
                                                            bool gzipped,
                                                            const std::filesystem::path& absent) {
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the fstat below then
  // rejects it.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return Fail("cannot open " + file.string() + ": " + std::strerror(errno));
  auto cached = std::make_shared<CachedFile>();
  if (::fstat(fd.get(), &cached->identity) != 0 || !S_ISREG(cached->identity.st_mode))
    return Fail(file.string() + " is not a regular file");
  const auto size = static_cast<size_t>(cached->identity.st_size);
  // A null pointer in a successful result means too large to cache, as distinct from an error.
  if (size > m_maxFileBytes) return std::shared_ptr<const CachedFile>();
  std::string bytes(size, '\0');
  size_t read = 0;
  while (read < size) {
    // pread may return fewer bytes than asked, so the loop continues at the offset reached.
    ssize_t n = ::pread(fd.get(), bytes.data() + read, size - read, static_cast<off_t>(read));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail("cannot read " + file.string() + ": " + std::strerror(errno));
    if (n == 0) return Fail(file.string() + " shrank while it was read");
    read += static_cast<size_t>(n);
  }
  cached->file = file;
  cached->contentType = contentType;
  cached->gzipped = gzipped;
  cached->absent = absent;
  cached->bytes = std::make_shared<const std::string>(std::move(bytes));
  std::shared_ptr<const CachedFile> result = cached;

  std::unique_lock lock(m_mutex);
  auto it = m_files.find(key);
  if (it != m_files.end()) {
    // The replaced entry's size comes off first, or its bytes would be counted twice.
    m_bytes -= it->second->bytes->size();
    m_files.erase(it);
  }
  // Over the capacity, the kept files go until this one fits: the ones still asked for come
  // back at their next request.
  while (!m_files.empty() && m_bytes + size > m_capacityBytes) {
    // Eviction follows the map's own order, not last use. With a capacity of 100, 90 held and a
    // new file of 20, files go until at most 80 remain.
    m_bytes -= m_files.begin()->second->bytes->size();
    m_files.erase(m_files.begin());
  }
  if (size <= m_capacityBytes) {
    m_files.emplace(std::string(key), result);
    m_bytes += size;
  }
  return result;
}

}  // namespace tarnel::server
