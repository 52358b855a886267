/*
 * Maps URL paths to files under one root folder and counts requests per path. Open fixes the
 * canonical root, which no method here changes later, so Resolve reads it without a lock; m_mutex
 * guards only the hit counts. Resolve checks the path as text first, then the file the disk gives
 * for it, and leaves the counting to its caller.
 */
#include <tarnel/server/StaticFiles.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tarnel::server {

namespace {

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& file) {
  // Compares whole path components, not characters: with root /srv/www, the file /srv/www2/a
  // differs at www2 and is outside. The root itself does not count as inside, since no component
  // is left over.
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end() && fileAt != file.end();
}

bool SafeRelative(std::string_view relative) {
  if (relative.empty()) return false;
  if (relative.find('\0') != std::string_view::npos) return false;
  if (relative.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= lets the loop see the empty segment after a trailing slash: for "a/" start reaches 2,
  // the size, and the path is refused.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view segment = relative.substr(start, end - start);
    if (segment.empty() || segment.front() == '.') return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

Result<std::unique_ptr<StaticFiles>> StaticFiles::Open(const std::filesystem::path& root) {
  std::error_code code;
  std::filesystem::path canonical = std::filesystem::canonical(root, code);
  if (code || !std::filesystem::is_directory(canonical, code))
    return Fail("the static folder " + root.string() + " is not an existing folder");
  return std::unique_ptr<StaticFiles>(new StaticFiles(std::move(canonical)));
}

StaticFiles::Resolved StaticFiles::Resolve(std::string_view urlPath) const {
  Resolved resolved;
  if (urlPath.empty() || urlPath.front() != '/') {
    resolved.lookup = Lookup::Refused;
    return resolved;
  }
  std::string_view relative = urlPath.substr(1);
  if (relative.empty()) return resolved;  // the root itself: nothing to serve
  if (!SafeRelative(relative)) {
    resolved.lookup = Lookup::Refused;
    return resolved;
  }
  std::error_code code;
  std::filesystem::path file = std::filesystem::canonical(m_root / std::string(relative), code);
  // canonical fails when the path does not exist, which leaves the default NotFound.
  if (code) return resolved;
  if (!IsInside(m_root, file)) {
    resolved.lookup = Lookup::Refused;
    return resolved;
  }
  if (!std::filesystem::is_regular_file(file, code)) return resolved;
  resolved.lookup = Lookup::Found;
  // Judged by the name of a link's target, not by the URL, and read before the move below empties
  // file.
  resolved.contentType = ContentTypeFor(file);
  resolved.file = std::move(file);
  return resolved;
}

void StaticFiles::CountHit(std::string_view urlPath) {
  std::lock_guard lock(m_mutex);
  // std::less<> allows a lookup by view, so a string is built only for a path's first hit.
  auto it = m_hits.find(urlPath);
  if (it == m_hits.end())
    m_hits.emplace(std::string(urlPath), 1);
  else
    ++it->second;
}

size_t StaticFiles::Hits(std::string_view urlPath) const {
  std::lock_guard lock(m_mutex);
  auto it = m_hits.find(urlPath);
  return it == m_hits.end() ? 0 : it->second;
}

std::string_view StaticFiles::ContentTypeFor(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".json") return "application/json";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  // The browser build's page (scripts/web).
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".js") return "text/javascript";
  if (extension == ".wasm") return "application/wasm";
  return "application/octet-stream";
}

}  // namespace tarnel::server
