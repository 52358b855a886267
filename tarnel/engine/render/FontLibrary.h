#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <tarnel/engine/render/Font.h>

namespace tarnel {

class FreeTypeLibrary;

enum class FontStyle { Regular, Bold };

// The fonts the engine draws with: DejaVu Sans (regular and bold) from the system, each
// followed by a CJK fallback face (WenQuanYi Micro Hei, Droid Sans Fallback or Noto Sans CJK,
// whichever is installed). `extraFolders` are searched first, so a game can ship its own
// files. The files are found when the library is made and opened on first use. A missing
// DejaVu Sans is an error in the log (text then draws nothing); a missing CJK face is a
// warning (those characters then draw as boxes). Main thread only.
class FontLibrary {
 public:
  explicit FontLibrary(std::vector<std::filesystem::path> extraFolders = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  Font& Get(FontStyle style = FontStyle::Regular);

  // The first of `fileNames` found in `extraFolders`, then in the usual system font folders.
  static std::optional<std::filesystem::path> Find(
      std::span<const std::string_view> fileNames,
      std::span<const std::filesystem::path> extraFolders = {});

 private:
  std::shared_ptr<FreeTypeLibrary> m_library;
  std::unique_ptr<Font> m_regular;
  std::unique_ptr<Font> m_bold;
};

}  // namespace tarnel
