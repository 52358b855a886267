#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <tarnel/base/FileDescriptor.h>
#include <tarnel/base/Result.h>

namespace tarnel::server {

// A regular file open for reading, and its size when it was opened.
struct OpenFile {
  FileDescriptor fd;
  uint64_t size = 0;
};

// Opens a regular file (links followed) of at most `maxBytes`. A FIFO or a device is refused
// without blocking, so it never holds up the caller.
Result<OpenFile> OpenBoundedFile(const std::filesystem::path& file, size_t maxBytes);

// Reads a whole file of at most `maxBytes`, as OpenBoundedFile opens it. A file growing while
// it is read is refused before more than `maxBytes` + 1 bytes are read.
Result<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes);

}  // namespace tarnel::server
