/*
 * Compares a small version text from the web with the cached one and downloads the catalogue when
 * they differ. OnCreate lets the first checker through, sets the class-wide URLs and LocalPath,
 * then starts StartCheck, which relies on both. The outcome is published in the static HasGames,
 * which MoreGameLoader polls before it asks GetLocalApple for the file.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameChecker.h>

#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/WebRequest.h>
#include <tarnel/game/Scr_MoreGame/MoreGameCache.h>

namespace tarnel::game {

TARNEL_COMPONENT(MoreGameChecker, Component);
TARNEL_DESCRIBE(
    MoreGameChecker,
    "Keeps a local copy of the maker's catalogue of other games, refreshed once a run.");

namespace fs = std::filesystem;

namespace {

constexpr const char* kModule = "MoreGameChecker";
// A version text is a short token; a larger file is not one.
constexpr size_t kMaxVersionBytes = 64 * 1024;

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void MoreGameChecker::Init() {
  // A flag of its own lets Init run before a checker exists; the later call from OnCreate then
  // keeps the URLs as they are.
  if (s_urlsLoaded) return;
  const BuildSettings& settings = BuildSettings::Current();
  appleUrl = ToUtf16(settings.appleUrl);
  appleMd5Url = ToUtf16(settings.appleMd5Url);
  s_urlsLoaded = true;
}

std::optional<std::u16string> MoreGameChecker::GetLocalPath() {
  if (!LocalPath) Log::Error(kModule, "You need use 'MoreGameChecker' to check first!");
  return LocalPath;
}

std::optional<std::u16string> MoreGameChecker::GetLocalApple() {
  std::optional<std::u16string> folder = GetLocalPath();
  if (!folder) return std::nullopt;
  // The path is built from the same folder and URL as in StartCheck, so it names the file stored
  // there; whether that file exists is not tested here.
  std::optional<std::string> name = MoreGameCache::FileNameOf(appleUrl);
  if (!name) return std::nullopt;
  return ToUtf16((fs::path(ToUtf8(*folder)) / *name).string());
}

void MoreGameChecker::OnCreate() {
  if (initialized) return;
  Init();
  initialized = true;
  HasGames = false;

  const fs::path folder = sceneObject()->engine().dataFolder() / "moregame";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    Log::Error(kModule, "cannot create the cache folder {}: {}", folder.string(), error.message());
  LocalPath = ToUtf16(folder.string());

  StartRoutine(StartCheck(), "StartCheck");
  sceneObject()->engine().MakePersistent(sceneObject());
}

Routine MoreGameChecker::StartCheck() {
  // Without a cache folder the files would land relative to the working directory.
  if (!GetLocalPath()) co_return;
  const fs::path folder = ToUtf8(*LocalPath);
  const std::optional<std::string> catalogueName = MoreGameCache::FileNameOf(appleUrl);
  const std::optional<std::string> versionName = MoreGameCache::FileNameOf(appleMd5Url);

  std::string localVersion;
  // Taken before the first request, so that each exit below knows whether an older catalogue is
  // there to fall back on.
  const bool catalogueCached = catalogueName && MoreGameCache::Holds(folder / *catalogueName);
  // The version text counts only beside a catalogue. If either file is absent, or the version file
  // is over 64 KiB, localVersion stays empty and a non-empty answer leads to a download.
  if (catalogueCached && versionName && MoreGameCache::Holds(folder / *versionName))
    localVersion = MoreGameCache::ReadFile(folder / *versionName, kMaxVersionBytes).value_or("");

  WebRequest versionRequest = WebRequest::Get(appleMd5Url);
  co_await versionRequest.Send();
  if (!versionRequest.error().empty()) {
    // When the version cannot be fetched, the cached catalogue is offered without knowing whether
    // it is current.
    if (catalogueCached) HasGames = true;
    Log::Warning(kModule, "check md5 failed: {}", versionRequest.error());
    co_return;
  }
  // A version only counts as current with a catalogue to go with it: an empty answer must
  // not offer games that were never downloaded.
  if (catalogueCached && versionRequest.text() == localVersion) {
    HasGames = true;
    Log::Info(kModule, "allreay the latest! No need to update!");
    co_return;
  }
  // Equal names would put both texts in one file, the version overwriting the catalogue.
  if (!catalogueName || !versionName || *catalogueName == *versionName) {
    if (catalogueCached) HasGames = true;
    Log::Warning(kModule, "the catalogue is not cached: its file names are unusable");
    co_return;
  }

  // Copied because the request is disposed of before the catalogue is fetched, while the version
  // is written after it.
  const std::string version = versionRequest.text();
  versionRequest.Dispose();
  WebRequest catalogueRequest = WebRequest::Get(appleUrl);
  co_await catalogueRequest.Send();
  if (catalogueRequest.error().empty()) {
    // The catalogue goes first: an interruption between the two leaves the old version text,
    // so the next start downloads the catalogue again.
    if (MoreGameCache::ReplaceFile(folder / *catalogueName, catalogueRequest.data()) &&
        MoreGameCache::ReplaceFile(folder / *versionName, Bytes(version))) {
      HasGames = true;
      Log::Info(kModule, "MoreGame check done!");
    }
  }
  catalogueRequest.Dispose();
  // After a failed download or write the older copy still serves; without one HasGames stays
  // false.
  if (catalogueCached) HasGames = true;
}

}  // namespace tarnel::game
