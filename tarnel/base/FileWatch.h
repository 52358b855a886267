#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace tarnel {

// Tells which files in some folders were written since it was last asked, without ever
// waiting: a program that runs frames asks once per frame on its own thread.
//
// A file counts once it was written and closed, or moved into a watched folder (the
// way editors save: a new file renamed over the old one), so a file still being written is not
// reported half done. Deleted files are not reported. On Linux the kernel tells (inotify);
// elsewhere, or when inotify cannot be had (the watch limit reached), the folders are scanned
// for changed sizes and modification times, at most once per `pollInterval`.
class FileWatch {
 public:
  struct Folder {
    std::filesystem::path path;
    bool recursive = false;  // also every folder below it, those made later too
  };
  enum class Method { Best, Polling };

  virtual ~FileWatch() = default;

  // Watches the folders that exist (missing ones are left out). Never fails: without inotify
  // the watch polls.
  static std::unique_ptr<FileWatch> Open(
      std::vector<Folder> folders, Method method = Method::Best,
      std::chrono::milliseconds pollInterval = std::chrono::milliseconds(250));

  // The files written since the last call, each once, in the order they were seen.
  virtual std::vector<std::filesystem::path> Changed() = 0;
  // "inotify" or "polling".
  virtual const char* method() const = 0;
  // The folders watched (those that existed, and for a recursive watch the ones below).
  virtual size_t folderCount() const = 0;
};

}  // namespace tarnel
