/*
 * Turns resource paths into files below a list of root folders and reads them. Find and LoadBytes
 * both look among the overrides first and otherwise rely on Search, which checks the path's form,
 * lists the matching folder in each root and settles on one file. The order of the roots decides
 * which file wins when several have one, and RootsFor sets that order for the engine.
 */
#include <tarnel/engine/services/Resources.h>

#include <algorithm>
#include <array>
#include <fstream>

#include <fmt/format.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>

namespace tarnel {

namespace {

namespace fs = std::filesystem;

// Inputs of the build that it turns into resources; never resources themselves.
constexpr std::array<std::string_view, 1> kSourceExtensions = {".tsv"};

// Splits "a/b/c" into its segments, or returns none when the path could leave its root.
std::optional<std::vector<std::string>> Segments(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    // For the last segment end is npos; the huge length that results is clamped by substr to the
    // rest of the path.
    std::string_view segment = path.substr(start, end - start);
    // Empty segments come from "a//b" or a trailing '/'.
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    out.emplace_back(segment);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// The comparison includes the dot and respects case: ".tsv" is a source, ".TSV" is not.
bool IsSource(const fs::path& file) {
  std::string extension = file.extension().string();
  return std::find(kSourceExtensions.begin(), kSourceExtensions.end(), extension) !=
         kSourceExtensions.end();
}

// Whether `file`, with links resolved, lies inside `root`.
bool Inside(const fs::path& root, const fs::path& file) {
  std::error_code error;
  fs::path realRoot = fs::canonical(root, error);
  if (error) return false;
  // canonical fails for a file that does not exist, such as the target of a broken link, and the
  // file then counts as outside.
  fs::path realFile = fs::canonical(file, error);
  if (error) return false;
  // Paths are compared component by component, not as text, so "/data/assets2/x" is not inside
  // "/data/assets". The file must also have a component beyond the root.
  auto [rootEnd, fileIt] =
      std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
  return rootEnd == realRoot.end() && fileIt != realFile.end();
}

}  // namespace

Resources::Resources(Engine& engine) : m_roots(RootsFor(engine.assetsFolder())) {}

Resources::Resources(std::vector<std::filesystem::path> roots) : m_roots(std::move(roots)) {}

std::vector<std::filesystem::path> Resources::RootsFor(const std::filesystem::path& assetsFolder) {
  std::vector<fs::path> roots;
#if defined(TARNEL_SOURCE_DIR) && defined(TARNEL_BINARY_DIR)
  std::error_code error;
  // equivalent asks whether both paths lead to the same folder, however they are spelled. On an
  // error it returns false, and the assets folder stays the only root.
  if (fs::equivalent(assetsFolder, TARNEL_SOURCE_DIR "/assets", error))
    roots.emplace_back(TARNEL_BINARY_DIR "/assets");
#endif
  // Added last because Search stops at the first root with a match: a generated file hides one of
  // the same name here.
  roots.push_back(assetsFolder);
  return roots;
}

Result<fs::path> Resources::Search(std::string_view path) const {
  auto segments = Segments(path);
  if (!segments)
    return Fail(
        fmt::format("resource path \"{}\" is not a relative path of the form "
                    "folder/name inside the assets folder",
                    path));
  const std::string& name = segments->back();
  for (const fs::path& root : m_roots) {
    fs::path folder = root;
    for (size_t i = 0; i + 1 < segments->size(); ++i) folder /= (*segments)[i];
    std::error_code error;
    // A root need not have every folder; the next one is tried.
    if (!fs::is_directory(folder, error)) continue;

    std::vector<fs::path> matches;
    // The error_code forms end the listing on a failure where the plain ones would throw.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const fs::path& candidate = it->path();
      std::string fileName = candidate.filename().string();
      bool exact = fileName == name;
      // For the name "loc_en" (6 characters), "loc_en.xtxt" has its dot at index 6 and no other
      // from index 7 on. "loc_en." is too short to match, as something must follow the dot.
      bool withExtension = fileName.size() > name.size() + 1 && fileName.starts_with(name) &&
                           fileName[name.size()] == '.' &&
                           fileName.find('.', name.size() + 1) == std::string::npos;
      if (!exact && !withExtension) continue;
      if (withExtension && IsSource(candidate)) continue;
      // Kept apart from the loop's own error, so that one unreadable entry does not end the
      // listing.
      std::error_code typeError;
      if (!fs::is_regular_file(candidate, typeError)) continue;
      matches.push_back(candidate);
    }
    if (matches.empty()) continue;

    // Directories are listed in no fixed order; sorting makes the choice the same on each run.
    std::sort(matches.begin(), matches.end(), [&](const fs::path& a, const fs::path& b) {
      bool aExact = a.filename() == name;
      bool bExact = b.filename() == name;
      if (aExact != bExact) return aExact;
      return a.filename() < b.filename();
    });
    if (matches.size() > 1) {
      std::string names;
      for (const fs::path& match : matches)
        names += (names.empty() ? "" : ", ") + match.filename().string();
      Log::Warning("Resources", "resource \"{}\" is ambiguous in {} ({}); using {}", path,
                   folder.string(), names, matches.front().filename().string());
    }
    // A match that leads outside ends the whole search with a failure; later roots are not tried.
    if (!Inside(root, matches.front()))
      return Fail(fmt::format("resource \"{}\" resolves outside the assets folder {}", path,
                              root.string()));
    return matches.front();
  }

  std::string searched;
  for (const fs::path& root : m_roots) searched += (searched.empty() ? "" : ", ") + root.string();
  return Fail(fmt::format("no resource \"{}\" in {}", path, searched));
}

void Resources::Override(std::string path, std::vector<uint8_t> bytes,
                         std::filesystem::path source) {
  m_overrides[std::move(path)] = {std::move(bytes), std::move(source)};
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) const {
  // Overrides are found by the exact text of the path, before Search checks its form, and need no
  // file on disk.
  if (auto it = m_overrides.find(path); it != m_overrides.end()) return it->second.file;
  Result<fs::path> found = Search(path);
  if (!found) return std::nullopt;
  return std::move(*found);
}

Result<ResourceBytes> Resources::LoadBytes(std::string_view path) const {
  if (auto it = m_overrides.find(path); it != m_overrides.end()) return it->second;
  TARNEL_TRY(fs::path file, Search(path));
  ResourceBytes result;
  result.file = std::move(file);
  std::ifstream in(result.file, std::ios::binary);
  if (!in) return Fail(fmt::format("cannot open {}", result.file.string()));
  std::error_code sizeError;
  auto size = fs::file_size(result.file, sizeError);
  if (!sizeError) {
    result.bytes.resize(size);
    in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(size));
  }
  // A read that yields fewer bytes than the size promised is a failure, not a shortened resource.
  // An empty file passes with 0 equal to 0.
  if (sizeError || in.gcount() != static_cast<std::streamsize>(result.bytes.size()))
    return Fail(fmt::format("cannot read {}", result.file.string()));
  return result;
}

}  // namespace tarnel
