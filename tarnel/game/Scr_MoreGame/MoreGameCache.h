#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarnel::game {

// The files of the more-games cache folder. Their names come from downloaded URLs, so they
// are outside input: a name is only ever one plain file name inside the folder.
class MoreGameCache {
 public:
  // The file name of a URL: its last path segment, with the query and fragment left out and
  // percent escapes decoded. None (with a log line) when that is empty, "." or "..", or holds
  // a "/", a "\" or a NUL before or after decoding.
  static std::optional<std::string> FileNameOf(std::u16string_view url);

  // Replaces `file` with `bytes` as a whole: they are written and flushed to a new file beside
  // it, which is then renamed over it, so a reader (or the next run after a crash) sees the
  // old content or the new one, never a part. Returns false with a log line on failure, and
  // leaves the old file as it was.
  static bool ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

  // Whether `file` is a regular file itself (never a link, pipe or device): what a cache hit is.
  static bool Holds(const std::filesystem::path& file);

  // The whole file as bytes; none (with a log line) when it cannot be read, is not a regular
  // file itself or is larger than `maxBytes`. Never opens a pipe or a device, so it never
  // waits.
  static std::optional<std::string> ReadFile(const std::filesystem::path& file, size_t maxBytes);
};

}  // namespace tarnel::game
