#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <tarnel/base/Result.h>

namespace tarnel {

// Whether `path` names a regular file itself: a symbolic link (to anything), a folder, a pipe,
// a socket or a device is not one. Never opens the path, so it cannot block.
bool IsPlainFile(const std::filesystem::path& path);

// The whole content of the regular file `path`, at most `maxBytes` bytes. Fails, saying why,
// for a missing or unreadable file, for anything that is not a regular file itself (a symbolic
// link, a folder, a pipe, a socket or a device is refused before it is opened, so that a read
// on the main thread never waits for a writer or reads a device for ever) and for a file
// larger than `maxBytes`.
Result<std::string> ReadPlainFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace tarnel
