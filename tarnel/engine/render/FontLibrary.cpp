/*
 * Searches fixed and caller-given folders for font files and builds a regular and a bold font,
 * each from an ordered list of faces. The constructor does the whole search and logs what is
 * missing; Get then only picks one of the two finished fonts. Faces are held by shared pointer, so
 * the regular and CJK faces can stand in both lists. Both fonts exist after construction even when
 * no file was found, because Get dereferences them unchecked.
 */
#include <tarnel/engine/render/FontLibrary.h>

#include <array>
#include <system_error>

#include <tarnel/base/Log.h>
#include <tarnel/engine/render/FreeType.h>

namespace tarnel {

namespace {

constexpr const char* kModule = "Font";

// Where Debian and other distributions put the font packages we use.
constexpr std::array<std::string_view, 12> kSystemFolders = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/truetype/wqy",
    "/usr/share/fonts/wenquanyi/wqy-microhei",
    "/usr/share/fonts/truetype/droid",
    "/usr/share/fonts/google-droid",
    "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/noto-cjk",
    "/usr/share/fonts/truetype",
    "/usr/local/share/fonts",
    "/usr/share/fonts",
};

constexpr std::array<std::string_view, 1> kRegular = {"DejaVuSans.ttf"};
constexpr std::array<std::string_view, 1> kBold = {"DejaVuSans-Bold.ttf"};
// Smallest first: Micro Hei and Droid Sans Fallback cover Chinese, Japanese kana and Hangul in
// a few megabytes.
constexpr std::array<std::string_view, 4> kCjk = {"wqy-microhei.ttc", "DroidSansFallbackFull.ttf",
                                                  "NotoSansCJK-Regular.ttc", "wqy-zenhei.ttc"};

}  // namespace

std::optional<std::filesystem::path> FontLibrary::Find(
    std::span<const std::string_view> fileNames,
    std::span<const std::filesystem::path> extraFolders) {
  std::error_code error;
  // The name is the outer loop, so preference between files outranks preference between folders: a
  // wqy-microhei.ttc in /usr/share/fonts wins over a NotoSansCJK-Regular.ttc in an extra folder.
  // Subfolders are not searched.
  for (std::string_view name : fileNames) {
    for (const auto& folder : extraFolders) {
      std::filesystem::path candidate = folder / name;
      // With an error_code, a missing or unreadable folder gives false instead of an exception,
      // and the search goes on.
      if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    for (std::string_view folder : kSystemFolders) {
      std::filesystem::path candidate = std::filesystem::path(folder) / name;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
  }
  return std::nullopt;
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> extraFolders)
    : m_library(FreeTypeLibrary::Create()) {
  const auto face = [&](const std::optional<std::filesystem::path>& path) {
    return path && m_library ? std::make_shared<FontFace>(m_library, *path) : nullptr;
  };
  const auto regularPath = Find(kRegular, extraFolders);
  if (!regularPath)
    Log::Error(kModule,
               "DejaVuSans.ttf not found (install fonts-dejavu-core); text will not be drawn");
  auto boldPath = Find(kBold, extraFolders);
  if (!boldPath && regularPath) {
    Log::Warning(kModule, "DejaVuSans-Bold.ttf not found; bold text uses the regular face");
    boldPath = regularPath;
  }
  const auto cjkPath = Find(kCjk, extraFolders);
  if (!cjkPath)
    Log::Warning(kModule,
                 "no CJK font found (install fonts-wqy-microhei); Chinese, Japanese and Korean "
                 "text will show boxes");

  std::shared_ptr<FontFace> regular = face(regularPath);
  // Equal paths share one face instead of making a second for the same file. This also covers both
  // paths being empty.
  std::shared_ptr<FontFace> bold = boldPath == regularPath ? regular : face(boldPath);
  std::shared_ptr<FontFace> cjk = face(cjkPath);
  // True without a regular file or without FreeType. Both fonts then get no faces, even if a bold
  // or CJK file was found.
  if (!regular) {
    m_regular = std::make_unique<Font>(std::vector<std::shared_ptr<FontFace>>{});
    m_bold = std::make_unique<Font>(std::vector<std::shared_ptr<FontFace>>{});
    return;
  }
  m_regular = std::make_unique<Font>(std::vector<std::shared_ptr<FontFace>>{regular, cjk});
  // Bold falls back on the regular face for anything the bold file lacks.
  m_bold = std::make_unique<Font>(
      std::vector<std::shared_ptr<FontFace>>{bold, bold == regular ? nullptr : regular, cjk});
}

FontLibrary::~FontLibrary() = default;

Font& FontLibrary::Get(FontStyle style) {
  return style == FontStyle::Bold ? *m_bold : *m_regular;
}

}  // namespace tarnel
