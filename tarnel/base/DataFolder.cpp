/*
 * Picks the data and assets folders from environment variables, then from the program's own
 * location or fixed paths; the first match wins.
 */
#include <tarnel/base/DataFolder.h>

#include <cstdlib>

namespace tarnel {

namespace {
// A variable set to an empty text counts as unset, so the callers go on to their next choice.
const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}
}  // namespace

std::filesystem::path DefaultDataFolder() {
  if (const char* home = Env("TARNEL_HOME")) return home;
  if (const char* xdg = Env("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "tarnel";
  if (const char* home = Env("HOME"))
    return std::filesystem::path(home) / ".local" / "share" / "tarnel";
  // Without a home folder the data goes to the system's temporary folder, where it may not last.
  return std::filesystem::temp_directory_path() / "tarnel";
}

std::filesystem::path DefaultAssetsFolder() {
  if (const char* assets = Env("TARNEL_ASSETS")) return assets;
  if (std::optional<std::filesystem::path> installed = ProgramDataFolder())
    return *installed / "assets";
#ifdef TARNEL_SOURCE_DIR
  if (std::filesystem::exists(TARNEL_SOURCE_DIR "/assets")) return TARNEL_SOURCE_DIR "/assets";
#endif
#ifdef TARNEL_INSTALLED_DATA
  return std::filesystem::path(TARNEL_INSTALLED_DATA) / "assets";
#else
  return "assets";
#endif
}

std::optional<std::filesystem::path> ProgramDataFolder() {
  std::error_code error;
  // /opt/t/bin/game leads to /opt/t/share/tarnel. Where /proc cannot be read, the program counts
  // as not installed.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  std::filesystem::path data = program.parent_path().parent_path() / "share" / "tarnel";
  if (!std::filesystem::is_directory(data / "assets", error)) return std::nullopt;
  return data;
}

}  // namespace tarnel
