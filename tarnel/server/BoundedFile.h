#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tarnel::server {

// Reads a whole file of at most `maxBytes` that is a regular file (links followed). A FIFO, a
// device or a file growing without end never blocks or floods the reader: it is refused (false,
// `error` saying why) before more than `maxBytes` + 1 bytes are read.
bool ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                     std::string& error);

}  // namespace tarnel::server
