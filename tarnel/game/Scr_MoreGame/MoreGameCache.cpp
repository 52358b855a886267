/*
 * Turns downloaded URLs into file names and does the reads and writes of the cache. Callers pass a
 * URL through FileNameOf first, join the name to the folder themselves and hand the path to Holds,
 * ReadFile or ReplaceFile. Refused names and failed reads and writes are logged here and come back
 * as an empty optional or false.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameCache.h>

#include <system_error>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/PlainFile.h>
#include <tarnel/base/Utf.h>

namespace tarnel::game {

namespace {

constexpr const char* kModule = "MoreGameChecker";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnsafeName(std::string_view name) {
  // The length 3 is given so that the NUL is one of the characters searched for; without it the
  // view would end before the NUL.
  return name.empty() || name == "." || name == ".." ||
         name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> MoreGameCache::FileNameOf(std::u16string_view url) {
  const std::string text = ToUtf8(url);
  std::string_view rest = text;
  rest = rest.substr(0, rest.find_first_of("?#"));
  // The path starts after the authority; a URL without a path has no file name.
  if (const size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
    const size_t path = rest.find('/', scheme + 3);
    rest = path == std::string_view::npos ? std::string_view() : rest.substr(path);
  }
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole rest is the
  // segment.
  const std::string_view segment = rest.substr(rest.find_last_of('/') + 1);

  std::string name;
  name.reserve(segment.size());
  for (size_t i = 0; i < segment.size(); ++i) {
    // In "a%20b.png" the escape gives 2 * 16 + 0 = 32, a space; a cut escape such as "%4" at the
    // end is copied as it stands. Decoding is done once, so "%252F" becomes "%2F".
    if (segment[i] == '%' && i + 2 < segment.size() && HexDigit(segment[i + 1]) >= 0 &&
        HexDigit(segment[i + 2]) >= 0) {
      name += static_cast<char>(HexDigit(segment[i + 1]) * 16 + HexDigit(segment[i + 2]));
      i += 2;
    } else {
      name += segment[i];
    }
  }
  // The decoded name has to be tested too, because "%2E%2E" turns into ".." only by decoding.
  if (IsUnsafeName(segment) || IsUnsafeName(name)) {
    Log::Warning(kModule, "refused the cache file name of '{}': not a plain file name", text);
    return std::nullopt;
  }
  return name;
}

bool MoreGameCache::ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  const auto written = WriteFileAtomically(file, bytes);
  if (!written) Log::Error(kModule, "cannot replace a cached file: {}", written.error().message);
  return written.has_value();
}

bool MoreGameCache::Holds(const std::filesystem::path& file) {
  return IsPlainFile(file);
}

std::optional<std::string> MoreGameCache::ReadFile(const std::filesystem::path& file,
                                                   size_t maxBytes) {
  Result<std::string> bytes = ReadPlainFile(file, maxBytes);
  if (!bytes) {
    Log::Warning(kModule, "cannot read a cached file: {}", bytes.error().message);
    return std::nullopt;
  }
  return std::move(*bytes);
}

}  // namespace tarnel::game
