#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include <tarnel/base/Result.h>

namespace tarnel {

struct AtomicWriteOptions {
  // The new file's permissions, less the process's umask.
  mode_t mode = 0644;
  // A target that is a symbolic link is an error instead of being replaced by a file: for
  // tools whose user named the link and expects the file behind it to change.
  bool refuseLink = false;
};

// Replaces the regular file `target` (or makes it) with `bytes`, so that a reader, even after
// a crash or a power loss, finds either the old file or the whole new one. The bytes go to a
// new file beside the target (made exclusively, under a name nobody can guess), are synced,
// renamed over the target, and the folder is synced so the new name lasts. A failure to write
// leaves the target as it was and no temporary file behind; only a failed sync of the folder
// comes after the target has changed. Folders, devices and pipes are refused:
// a caller that writes to a stream writes to it directly.
Result<void> WriteFileAtomically(const std::filesystem::path& target,
                                 std::span<const uint8_t> bytes, AtomicWriteOptions options = {});
Result<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view text,
                                 AtomicWriteOptions options = {});

}  // namespace tarnel
