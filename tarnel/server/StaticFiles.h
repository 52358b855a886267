#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>

namespace tarnel::server {

// The operator's folder of files served as they are (the more-games catalogue, its version
// text, the icons), with a count of the requests served per path. Thread-safe.
class StaticFiles {
 public:
  enum class Lookup { Found, NotFound, Refused };
  struct Resolved {
    Lookup lookup = Lookup::NotFound;
    std::filesystem::path file;  // the canonical file when Found
    std::string_view contentType;
  };

  // The root must be an existing folder.
  static Result<std::unique_ptr<StaticFiles>> Open(const std::filesystem::path& root);

  // Maps a decoded URL path ("/moregame/games.json") to a regular file under the root.
  // Refused: a NUL, a backslash, an empty segment (so no absolute path after the leading "/"),
  // a segment starting with "." (so no "..", no hidden files), or a file whose canonical path,
  // links followed, lies outside the root. NotFound: no such regular file.
  Resolved Resolve(std::string_view urlPath) const;

  // Counts one served request of `urlPath`.
  void CountHit(std::string_view urlPath);
  // How many requests of `urlPath` were served (0 for a path never served).
  size_t Hits(std::string_view urlPath) const;

  // "application/json", "text/plain; charset=utf-8", "image/png", "image/jpeg", else
  // "application/octet-stream"; by the file name's extension, in any letter case.
  static std::string_view ContentTypeFor(const std::filesystem::path& file);

  const std::filesystem::path& Root() const { return m_root; }

 private:
  explicit StaticFiles(std::filesystem::path root) : m_root(std::move(root)) {}

  std::filesystem::path m_root;  // canonical
  mutable std::mutex m_mutex;
  std::map<std::string, size_t, std::less<>> m_hits;
};

}  // namespace tarnel::server
