/*
 * Reports the files that changed since the last call, from kernel notices where possible and
 * otherwise by comparing scans. Open drops folders that do not exist, tries InotifyWatch and falls
 * back to PollingWatch. No background thread runs: changes are gathered while Changed() runs, in a
 * ChangeList that holds each path once. The watches keep their state without a lock, so calls on
 * one object must not overlap.
 */
#include <tarnel/base/FileWatch.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <tarnel/base/FileDescriptor.h>
#endif

namespace tarnel {

namespace {

namespace fs = std::filesystem;

// Collects paths once each, in the order they were first seen.
class ChangeList {
 public:
  void Add(fs::path path) {
    // The set takes a copy, which leaves `path` intact for the move into the list.
    if (m_seen.insert(path).second) m_paths.push_back(std::move(path));
  }
  std::vector<fs::path> Take() {
    m_seen.clear();
    return std::exchange(m_paths, {});
  }

 private:
  std::set<fs::path> m_seen;
  std::vector<fs::path> m_paths;
};

// The regular files in `folder` (and below it when `recursive`); errors end the listing early.
template <typename Visit>
void ForEachFile(const fs::path& folder, bool recursive, const Visit& visit) {
  std::error_code error;
  // The type check has an error code of its own, so a file that vanishes during the listing is
  // passed over without ending the loop.
  auto each = [&](const fs::directory_entry& entry) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) visit(entry);
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
      each(*it);
  } else {
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      each(*it);
  }
}

// A folder missing now is dropped for good; creating it later does not bring it under watch.
std::vector<FileWatch::Folder> Existing(std::vector<FileWatch::Folder> folders) {
  std::erase_if(folders, [](const FileWatch::Folder& folder) {
    std::error_code error;
    return !fs::is_directory(folder.path, error);
  });
  return folders;
}

// Compares sizes and modification times of every file with the last scan.
class PollingWatch final : public FileWatch {
 public:
  PollingWatch(std::vector<Folder> folders, std::chrono::milliseconds interval)
      : m_folders(std::move(folders)), m_interval(interval) {
    // The first scan only records what is there, so files that exist at the start are not reported
    // as changes.
    Scan(nullptr);
    m_last = std::chrono::steady_clock::now();
  }

  std::vector<fs::path> Changed() override {
    const auto now = std::chrono::steady_clock::now();
    // Callers may ask as often as they like: with an interval of 500 ms, calls 100 and 400 ms
    // after the last scan return nothing without touching the disk, and one at 500 ms scans.
    if (now - m_last < m_interval) return {};
    m_last = now;
    ChangeList changes;
    Scan(&changes);
    return changes.Take();
  }
  const char* method() const override { return "polling"; }
  size_t folderCount() const override { return m_folderCount; }

 private:
  struct Stamp {
    fs::file_time_type time;
    uintmax_t size;
    // Any difference counts, so a file replaced by one with an older time is reported too.
    bool operator==(const Stamp&) const = default;
  };

  // Builds a fresh map and swaps it in at the end, so deleted files drop out without a report and
  // count as new if they return. A null `changes` only records.
  void Scan(ChangeList* changes) {
    std::map<fs::path, Stamp> files;
    std::set<fs::path> folders;
    for (const Folder& folder : m_folders) {
      // A watched folder counts even when it is empty; folders below it count only if they
      // directly hold a file.
      folders.insert(folder.path);
      ForEachFile(folder.path, folder.recursive, [&](const fs::directory_entry& entry) {
        std::error_code error;
        const Stamp stamp{entry.last_write_time(error), entry.file_size(error)};
        if (error) return;
        folders.insert(entry.path().parent_path());
        files.emplace(entry.path(), stamp);
        auto before = m_files.find(entry.path());
        if (changes && (before == m_files.end() || !(before->second == stamp)))
          changes->Add(entry.path());
      });
    }
    m_files = std::move(files);
    m_folderCount = folders.size();
  }

  std::vector<Folder> m_folders;
  std::chrono::milliseconds m_interval;
  std::chrono::steady_clock::time_point m_last;
  std::map<fs::path, Stamp> m_files;
  size_t m_folderCount = 0;
};

#ifdef __linux__

// The kernel's notices of files closed after writing and of files moved in.
class InotifyWatch final : public FileWatch {
 public:
  // Null when inotify cannot watch every folder (the caller polls instead).
  static std::unique_ptr<InotifyWatch> Open(const std::vector<Folder>& folders) {
    // Non-blocking, so that the read in Changed() returns at once when no notice is waiting; a
    // blocking one would stall the caller.
    FileDescriptor fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd.valid()) return nullptr;
    std::unique_ptr<InotifyWatch> watch(new InotifyWatch(std::move(fd)));
    // One folder that cannot be watched gives up the whole attempt; destroying `watch` closes the
    // descriptor and with it the watches already added.
    for (const Folder& folder : folders)
      if (!watch->AddTree(folder.path, folder.recursive, nullptr)) return nullptr;
    return watch;
  }

  std::vector<fs::path> Changed() override {
    // Aligned because the notices are read in place through a cast. The kernel hands over whole
    // notices only, so none is split between two reads.
    alignas(inotify_event) char buffer[64 * 1024];
    ChangeList changes;
    while (true) {
      const ssize_t n = read(m_fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // EAGAIN: nothing more for now
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // `len` covers the name with its padding, so it leads exactly to the next notice: a
        // 16-byte header with a `len` of 16 advances by 32.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        Handle(*event, changes);
      }
    }
    return changes.Take();
  }
  const char* method() const override { return "inotify"; }
  size_t folderCount() const override { return m_folders.size(); }

 private:
  // IN_CREATE is there for new folders. Handle ignores it for files, which may still be empty
  // then, and waits for them to be closed after writing.
  static constexpr uint32_t kFolderMask =
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR | IN_EXCL_UNLINK;

  struct Watched {
    fs::path path;
    bool recursive;
  };

  explicit InotifyWatch(FileDescriptor fd) : m_fd(std::move(fd)) {}

  // Watches `folder` (and, when recursive, the folders below); files already in a folder that
  // appeared after the start are reported to `changes`, as they were written before the watch
  // could see them.
  bool AddTree(const fs::path& folder, bool recursive, ChangeList* changes) {
    // The watch comes before the listing: a file written in between may be seen twice, which
    // ChangeList evens out, while the other order could miss it.
    const int wd = inotify_add_watch(m_fd.get(), folder.c_str(), kFolderMask);
    if (wd < 0) return errno == ENOENT || errno == ENOTDIR;  // gone already: nothing to watch
    // The kernel gives a folder it already watches the same number, so a folder renamed within the
    // tree gets its new path here.
    m_folders[wd] = {folder, recursive};
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::error_code typeError;
      if (recursive && it->is_directory(typeError)) {
        if (!AddTree(it->path(), true, changes)) return false;
      } else if (changes && it->is_regular_file(typeError)) {
        changes->Add(it->path());
      }
    }
    return true;
  }

  void Handle(const inotify_event& event, ChangeList& changes) {
    // Must come before the lookup below: this notice belongs to no folder and carries the number
    // -1. Subfolders have entries of their own, so each listing stays flat.
    if (event.mask & IN_Q_OVERFLOW) {
      // Notices were lost: every file might have changed.
      for (const auto& [wd, folder] : m_folders)
        ForEachFile(folder.path, false,
                    [&](const fs::directory_entry& entry) { changes.Add(entry.path()); });
      return;
    }
    // The kernel has ended this watch, for instance because the folder was deleted, so its number
    // no longer stands for a path.
    if (event.mask & IN_IGNORED) {
      m_folders.erase(event.wd);
      return;
    }
    auto folder = m_folders.find(event.wd);
    // Notices without a name concern the watched folder itself, not a file in it.
    if (folder == m_folders.end() || event.len == 0) return;
    const fs::path path = folder->second.path / event.name;
    if (event.mask & IN_ISDIR) {
      // A folder moved in may already hold files and subfolders, so the whole tree is added and
      // its files reported.
      if (folder->second.recursive && (event.mask & (IN_CREATE | IN_MOVED_TO)))
        AddTree(path, true, &changes);  // a folder the limit refuses stays unwatched
    } else if (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
      changes.Add(path);
    }
  }

  FileDescriptor m_fd;
  std::map<int, Watched> m_folders;
};

#endif

}  // namespace

std::unique_ptr<FileWatch> FileWatch::Open(std::vector<Folder> folders, Method method,
                                           std::chrono::milliseconds pollInterval) {
  folders = Existing(std::move(folders));
#ifdef __linux__
  // An empty folder list succeeds here too and gives a watch that reports nothing.
  if (method == Method::Best)
    if (std::unique_ptr<InotifyWatch> watch = InotifyWatch::Open(folders)) return watch;
#else
  (void)method;
#endif
  return std::make_unique<PollingWatch>(std::move(folders), pollInterval);
}

}  // namespace tarnel
