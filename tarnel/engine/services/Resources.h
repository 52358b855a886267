#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Result.h>

namespace tarnel {

class Engine;

// A resource that was read: its bytes and the file they came from.
struct ResourceBytes {
  std::vector<uint8_t> bytes;
  std::filesystem::path file;
};

// The engine's built-in resources, loaded by path the way scene data names them: relative to
// the assets folder, with '/' between folders and without the file's extension ("loc/loc_en"
// finds loc/loc_en.xtxt).
//
// Search: the roots in order; in each, the folder of the path is listed and a regular file
// matches when its name equals the last segment or is that segment followed by one extension
// ("loc_en.xtxt"; "loc_en.a.b" is not a match). Source files that the build converts into
// resources (".tsv") never match, so a missing build output is reported as missing rather
// than handed over in its source form. Several matches in one root are ambiguous: the exact
// name wins, else the first by name, with a warning in the log.
//
// Paths are confined to the roots: an absolute path, a '\' or an empty, "." or ".." segment is
// refused, and so is a match whose real location (symbolic links followed) lies outside its
// root. Refusals and failures come back as a failed Result, never as an exception.
class Resources {
 public:
  // The engine's roots: its assets folder; when that is the source tree's assets/ (programs
  // run from a build tree), the build tree's generated assets/ first, where the build puts the
  // resources it makes from sources (the text tables).
  explicit Resources(Engine& engine);
  explicit Resources(std::vector<std::filesystem::path> roots);
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  const std::vector<std::filesystem::path>& roots() const { return m_roots; }

  // The file a resource path names, or none when there is none or the path is refused.
  std::optional<std::filesystem::path> Find(std::string_view path) const;
  // Reads the whole file. A failure is logged by the caller, which knows what it was for.
  Result<ResourceBytes> LoadBytes(std::string_view path) const;

  // Makes `path` load `bytes` instead of its file from now on, as made from `source`: a text
  // table packed from its edited source while the game runs. Find and LoadBytes name `source`
  // as the file. A later call for the same path replaces the bytes.
  void Override(std::string path, std::vector<uint8_t> bytes, std::filesystem::path source);

  // The roots the engine uses for an assets folder (see the constructor).
  static std::vector<std::filesystem::path> RootsFor(const std::filesystem::path& assetsFolder);

 private:
  Result<std::filesystem::path> Search(std::string_view path) const;

  std::vector<std::filesystem::path> m_roots;
  std::map<std::string, ResourceBytes, std::less<>> m_overrides;
};

}  // namespace tarnel
